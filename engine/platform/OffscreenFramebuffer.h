// A framebuffer object of a fixed size with a colour texture and, when asked,
// depth and stencil: what the headless context draws into, and what the
// desktop window draws the game into before scaling it into the window.
#pragma once

#include <cstdint>

namespace reef {

struct GLContextAttributes;

class OffscreenFramebuffer {
 public:
  OffscreenFramebuffer() = default;
  ~OffscreenFramebuffer();
  OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
  OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

  // Needs a current context; false (one error line, naming `owner`) when the
  // framebuffer is incomplete. Leaves it bound.
  bool create(int width, int height, const GLContextAttributes& attributes, const char* owner);
  // Deletes the GL objects; the context that made them must be current.
  void destroy();

  uint32_t framebuffer() const { return framebuffer_; }
  uint32_t colorTexture() const { return colorTexture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  uint32_t framebuffer_ = 0;
  uint32_t colorTexture_ = 0;
  uint32_t depthStencilBuffer_ = 0;
};

}  // namespace reef
