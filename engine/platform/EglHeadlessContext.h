// Headless GLES 2.0 context: EGL on Mesa's surfaceless platform (llvmpipe
// when there is no GPU), drawing into an offscreen framebuffer of the window
// size. Needs no display server, so tests and the automation driver run
// anywhere.
#pragma once

#include <EGL/egl.h>

#include <memory>

#include "platform/GLContext.h"
#include "platform/OffscreenFramebuffer.h"

namespace reef {

class EglHeadlessContext : public GLContext {
 public:
  // None (after one error line) when EGL or the framebuffer cannot be set up.
  static std::unique_ptr<EglHeadlessContext> create(int width, int height,
                                                    const GLContextAttributes& attributes = {});
  ~EglHeadlessContext() override;

  bool makeCurrent() override;
  void swapBuffers() override;
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }
  uint32_t framebuffer() const override { return target_.framebuffer(); }
  bool isHeadless() const override { return true; }

 private:
  EglHeadlessContext() = default;
  bool initDisplay();
  bool initContext(const GLContextAttributes& attributes);
  bool initFramebuffer(const GLContextAttributes& attributes);

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  int width_ = 0, height_ = 0;
  OffscreenFramebuffer target_;
};

}  // namespace reef
