// Desktop window with a GLES 2.0 context through SDL2.
//
// Requests the game's context attributes (RGBA8888, depth 24, stencil 8, no
// multisampling) and an ES 2.0 profile, so the desktop build exercises the
// same GL subset as Android.
#pragma once

#include <memory>
#include <string>

#include "platform/GLContext.h"

struct SDL_Window;

namespace reef {

class SdlWindowContext : public GLContext {
 public:
  // None (after one error line) when SDL, the window or the context fails.
  static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height,
                                                  const GLContextAttributes& attributes = {});
  ~SdlWindowContext() override;

  bool makeCurrent() override;
  void swapBuffers() override;
  int pixelWidth() const override;
  int pixelHeight() const override;
  uint32_t framebuffer() const override { return 0; }
  bool isHeadless() const override { return false; }

  SDL_Window* window() const { return window_; }

 private:
  SdlWindowContext() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideoSubsystem_ = false;
};

}  // namespace reef
