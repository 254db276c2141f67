// Desktop window with a GLES 2.0 context through SDL2.
//
// Requests the game's context attributes (RGBA8888, depth 24, stencil 8, no
// multisampling) and an ES 2.0 profile, so the desktop build exercises the
// same GL subset as Android.
//
// The game draws into a frame of a fixed size (the window's drawable size
// when it opened); each swap scales that frame into the window as it is now
// (the GL surface's own size, which a window manager may keep from what SDL asked),
// letterboxed at the frame's aspect with bars of one colour. So a resized or
// full-screen window shows the game whole and unstretched, and screenshots
// keep the game's own pixels.
#pragma once

#include <memory>
#include <string>

#include "base/Math.h"
#include "platform/GLContext.h"
#include "platform/OffscreenFramebuffer.h"

struct SDL_Window;

namespace reef {

class Image;

struct WindowOptions {
  bool resizable = true;
  // The bars around the game (straight RGB, 0-1).
  float barRed = 0, barGreen = 0, barBlue = 0;
};

class SdlWindowContext : public GLContext {
 public:
  // None (after one error line) when SDL, the window or the context fails.
  static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height,
                                                  const GLContextAttributes& attributes = {},
                                                  const WindowOptions& options = {});
  // The largest size of the given aspect within about 90 % of the main
  // display's usable area; false when SDL cannot tell (no display).
  static bool fittingSize(int aspectWidth, int aspectHeight, int& width, int& height);
  ~SdlWindowContext() override;

  bool makeCurrent() override;
  // Presents the game's frame, letterboxed into the window.
  void swapBuffers() override;
  // The game's frame, not the window.
  int pixelWidth() const override { return frame_.width(); }
  int pixelHeight() const override { return frame_.height(); }
  uint32_t framebuffer() const override { return frame_.framebuffer(); }
  bool isHeadless() const override { return false; }

  // A mouse position (window points, origin top-left) in frame pixels.
  Vec2 windowPointToFrame(int x, int y) const;
  void toggleFullscreen();
  // What the window shows now, bars included (top row first); for tests and
  // screenshots of the whole window.
  Image readWindowPixels();
  // The title-bar and task-bar picture; ignored when empty.
  void setIcon(const Image& image);

  SDL_Window* window() const { return window_; }
  // The window's drawable size in pixels as the GL surface has it now.
  void drawableSize(int& width, int& height) const;
  // Destroys the GL context and makes a new one on the same window, as a
  // phone does to a backgrounded app; false (one error line) on failure.
  bool replaceContext(const GLContextAttributes& attributes);

 private:
  SdlWindowContext() = default;
  bool createPresenter();
  bool createContext();
  // Draws the frame, letterboxed, into the window's back buffer.
  void present();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideoSubsystem_ = false;
  WindowOptions options_;
  OffscreenFramebuffer frame_;
  uint32_t presentProgram_ = 0;
};

}  // namespace reef
