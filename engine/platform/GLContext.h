// A GLES 2.0 context and the framebuffer it presents.
//
// The director draws through this interface without knowing whether the
// pixels go to a desktop window (SdlWindowContext) or to an offscreen
// framebuffer on headless Mesa (EglHeadlessContext). After makeCurrent() the
// context's framebuffer is bound; the renderer draws into whatever is bound
// when a frame begins.
#pragma once

#include <cstdint>

namespace reef {

// The attributes the game asks for before the view exists.
struct GLContextAttributes {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
  int depthBits = 24, stencilBits = 8;
  int multisamples = 0;
};

class GLContext {
 public:
  virtual ~GLContext() = default;

  // Makes the context current on this thread and binds its framebuffer.
  virtual bool makeCurrent() = 0;
  // Presents the finished frame (a window swap; a finish for offscreen).
  virtual void swapBuffers() = 0;
  // The drawable size in pixels.
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // The GL name of the framebuffer that frames are drawn into (0 for a window).
  virtual uint32_t framebuffer() const = 0;
  virtual bool isHeadless() const = 0;
};

}  // namespace reef
