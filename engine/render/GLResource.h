// Every GL object the engine owns registers here, so that a GL context
// destroyed under the app (a phone's background, a rotation, a driver reset)
// can be replaced by a new one without the game knowing:
//
//   GLResources::saveContents();  // old context current: keep what has no source
//   GLResources::contextLost();   // its names mean nothing any more
//   ... destroy the old context, make the new one current ...
//   GLResources::recreate();      // everything made again on the new one
//
// Textures come back from their files, render targets and pictures made in
// code from the read-back kept by saveContents, programs are compiled again
// from their sources, glyph pages uploaded again from their rasterised pages,
// framebuffers attached again, and the renderer forgets its cached state.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace reef {

class GLResource {
 public:
  // Textures come back first; what is built on them (framebuffers, pages filled by their owner) after.
  enum class Order { Textures, Dependents };

  explicit GLResource(Order order = Order::Textures);
  virtual ~GLResource();
  GLResource(const GLResource&) = delete;
  GLResource& operator=(const GLResource&) = delete;

 protected:
  friend class GLResources;
  // The old context is current: keep on the CPU what cannot be made again from a source.
  virtual void saveContents() {}
  // The context stayed after all: drop what saveContents kept.
  virtual void discardSavedContents() {}
  // The context is gone: forget the GL names without deleting them.
  virtual void forgetContext() = 0;
  // The new context is current: make the GL objects again (making or freeing no resource).
  virtual void recreate() = 0;

 private:
  Order order_;
  size_t index_ = 0;  // in the registry
};

class GLResources {
 public:
  static void saveContents();
  static void discardSavedContents();
  static void contextLost();
  static void recreate();
  // Live resources, and the contexts replaced since start.
  static size_t count();
  static uint64_t contextsReplaced();

 private:
  friend class GLResource;
  static void add(GLResource* resource);
  static void remove(GLResource* resource);
};

}  // namespace reef
