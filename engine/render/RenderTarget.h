// An offscreen RGBA8888 colour buffer (a framebuffer object and its texture).
//
// Orientation: GL stores framebuffer rows bottom first, so the target's
// texture has the bottom of what was drawn at t = 0 — a sprite showing that
// texture the ordinary way shows it upside down. Show it flipped vertically,
// exactly once. Read-backs through Renderer::readPixels flip it the right way
// up by default (the top row of the drawing is row 0 of the image).
#pragma once

#include <GLES2/gl2.h>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLResource.h"
#include "render/Texture2D.h"

namespace reef {

// After a lost context its texture comes back with the pixels read back
// before the loss, and the framebuffer is attached to it again.
class RenderTarget : public Ref, public GLResource {
 public:
  // Autoreleased and cleared to transparent black; none (after one error
  // line) when the size is not positive or the framebuffer is incomplete.
  static RenderTarget* create(int width, int height);
  ~RenderTarget() override;

  int width() const { return width_; }
  int height() const { return height_; }
  GLuint framebuffer() const { return framebuffer_; }
  Texture2D* texture() const { return texture_.get(); }
  // Drawing into the target maps world (0, 0)-(width, height) onto it.
  Mat4 projection() const;

  // Clears right away (a straight colour, stored premultiplied), outside the renderer's queue. Only for a
  // target with nothing queued for it (just created); otherwise use Renderer::clearTarget.
  void clearImmediately(const Color4F& color);

 protected:
  void forgetContext() override { framebuffer_ = 0; }
  void recreate() override;

 private:
  RenderTarget() : GLResource(Order::Dependents) {}
  bool init(int width, int height);
  bool attach();

  RefPtr<Texture2D> texture_;
  GLuint framebuffer_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace reef
