// The platform runner: sets up files, the view (a desktop window or a
// headless offscreen context), the renderer and the frame loop, then drives
// the application and, when asked, an automation script.
//
// Windowed: real time at the director's frame interval, mouse as touch,
// Escape and Backspace as the back key, F11 for full screen; the window fits
// the display and may be resized, the game letterboxed inside it. Headless: the clock advances only
// through the script, in fixed frames of 1/60 s.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "automation/AutomationDriver.h"
#include "platform/RunOptions.h"

namespace reef {

class Application;
class GLContext;
class OffscreenFramebuffer;
struct GLContextAttributes;
class Renderer;
struct FrameFigures;
class SdlWindowContext;

class AppRunner : public AutomationTarget {
 public:
  explicit AppRunner(RunOptions options);
  ~AppRunner() override;

  // Runs the application to the end; returns the process exit code.
  int run(Application& application);
  // The same with `drive` playing the game instead of the script or the
  // window's loop (in-process scenario tests); its result is the exit code.
  using Drive = std::function<int(AutomationDriver& driver)>;
  int run(Application& application, const Drive& drive);

  // The runner of this process while it runs, or null.
  static AppRunner* current();
  const RunOptions& options() const { return options_; }
  bool isHeadless() const { return options_.headless; }
  Renderer* renderer() const { return renderer_.get(); }
  // Ends the frame loop after the current frame.
  void requestQuit() { quitRequested_ = true; }
  bool isQuitRequested() const { return quitRequested_; }

  // Sets up files, data folder and seed without a view (tests use this too).
  static void prepareEnvironment(const RunOptions& options, const std::string& executablePath);

  // Windowed runs: handles the window's pending events (input, resizes) as
  // the frame loop does; for in-process tests that drive a real window.
  void pumpWindowEvents();
  // The desktop window (null when headless).
  SdlWindowContext* window() const;

  void advanceFrame(float dt) override;
  bool saveScreenshot(const std::string& path) override;
  // Headless runs only: the window shows every frame.
  void setFrameDrawing(FrameDrawing drawing) override;

  // The app leaves the screen (a phone's home button, a minimised window):
  // the game's hook stops its loop, and the runner draws nothing, spends no
  // CPU on frames, silences the audio output and writes a pending save. Both
  // are no-ops when already there; false before the run has started.
  bool enterBackground() override;
  bool enterForeground() override;
  bool isInBackground() const { return background_; }
  // Destroys the GL context and makes a new one, as a phone may do while the
  // app is in the background: every GL resource comes back (GLResource), the
  // painted contents from a read-back made first. The next frame draws as the
  // last one did.
  bool loseContext() override;
  uint64_t contextsLost() const { return contextsLost_; }
  // Frames drawn and presented since the run began.
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  bool createView(Application& application);
  std::unique_ptr<GLContext> createWindow(Application& application, const GLContextAttributes& attributes);
  int runScriptOrWindow(AutomationDriver& driver);
  // `threadCpuStart`: the main thread's CPU clock (ms) when the frame began.
  // Off the screen, the frame draws into a one-pixel framebuffer. A stopped
  // frame loop draws nothing unless `evenWhenStopped`.
  void drawFrame(FrameFigures& figures, double threadCpuStart, bool onScreen, bool evenWhenStopped = false);
  int runWindowed(AutomationDriver& driver);
  void pollWindowEvents(Application& application);
  std::string lifecycleJson() const;

  RunOptions options_;
  std::unique_ptr<GLContext> context_;
  std::unique_ptr<Renderer> renderer_;
  Application* application_ = nullptr;
  // Where the frames of OnRead drawing go, and whether the screen holds the
  // current state (the last frame went to it).
  std::unique_ptr<OffscreenFramebuffer> pixelSink_;
  FrameDrawing drawing_ = FrameDrawing::EveryFrame;
  bool screenCurrent_ = false;
  bool quitRequested_ = false;
  bool mouseDown_ = false;
  bool background_ = false;
  uint64_t framesDrawn_ = 0;
  uint64_t contextsLost_ = 0;
  bool redrawOnForeground_ = false;
  // What the game asked for when the view was made; a new context gets the same.
  std::unique_ptr<GLContextAttributes> attributes_;
};

}  // namespace reef
