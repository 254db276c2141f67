// The automation driver: runs scripts of commands against the running game
// for tests, demos and screenshots, and offers the same commands as a C++ API
// for in-process scenario tests.
//
// Script commands, one per line ('#' starts a comment):
//   wait S | frames N | tap NAME | tap X Y | press X Y [ID] | move X Y [ID] | release X Y [ID]
//   drag X1 Y1 X2 Y2 S | key back | video RESULT KIND | dump FILE | screenshot FILE
//   drawing every-frame|on-read | background | foreground | lose-context | quit
// Points are window pixels with the origin at the bottom-left. Time advances
// only through the script, in frames of 1/60 s.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/Math.h"

namespace reef {

class Node;

// Which frames put their pixels on the screen. EveryFrame: each one, as on a
// player's screen. OnRead: a frame runs its updates, its visit and every draw
// call as usual (render targets included, so the game's logic and the draw
// call figures are the same) but draws the screen into one pixel; a read of
// the screen (a screenshot) first draws the current state at full size. A
// whole-game run then costs what its game logic costs.
enum class FrameDrawing { EveryFrame, OnRead };

// What the driver drives: the platform runner, or a test's own loop.
class AutomationTarget {
 public:
  virtual ~AutomationTarget() = default;
  // Runs one frame of `dt` seconds (updates and drawing).
  virtual void advanceFrame(float dt) = 0;
  // The screen as it is now; in OnRead drawing it is drawn for this first.
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Targets that always draw every frame (a window) ignore this.
  virtual void setFrameDrawing(FrameDrawing drawing) { (void)drawing; }
  // A phone's life: the app leaves and comes back, its GL context destroyed
  // and made anew. False where the target cannot do it.
  virtual bool enterBackground() { return false; }
  virtual bool enterForeground() { return false; }
  virtual bool loseContext() { return false; }
};

class AutomationDriver {
 public:
  static constexpr float kFrameTime = 1.0f / 60;

  explicit AutomationDriver(AutomationTarget& target);

  // Dump fields that other subsystems own ("scene", "scale", "settings",
  // "sounds", "host"): each producer returns a JSON value as text.
  static void setDumpSection(const std::string& name, std::function<std::string()> producer);
  // What `video RESULT KIND` does: the host's rewarded-video report.
  static void setVideoHandler(
      std::function<void(const std::string& result, const std::string& kind)> handler);

  // Runs a script; returns the process exit code (0 finished or quit, 2 on an
  // unknown command, a missing node or an unreadable file).
  int runScriptFile(const std::string& path);
  int runScript(const std::string& text, const std::string& sourceName = "script");
  // One command line; false (with `error` set) when it cannot be run.
  bool runCommand(const std::string& line, std::string* error = nullptr);
  bool quitRequested() const { return quit_; }

  // EveryFrame unless set; see FrameDrawing.
  void setFrameDrawing(FrameDrawing drawing);
  FrameDrawing frameDrawing() const { return drawing_; }

  void wait(float seconds);
  void frames(int count);
  // Taps the centre of the front-most visible node with that name; false when there is none.
  bool tap(const std::string& name);
  void tapAt(Vec2 windowPixel);
  // One touch phase of finger `touchId` (0 unless several fingers are down).
  void press(Vec2 windowPixel, int touchId = 0);
  void move(Vec2 windowPixel, int touchId = 0);
  void release(Vec2 windowPixel, int touchId = 0);
  void drag(Vec2 from, Vec2 to, float seconds);
  void keyBack();
  bool video(const std::string& result, const std::string& kind);
  std::string dumpJson() const;
  bool dump(const std::string& path) const;
  bool screenshot(const std::string& path);
  bool background() { return target_.enterBackground(); }
  bool foreground() { return target_.enterForeground(); }
  bool loseContext() { return target_.loseContext(); }

  // The front-most visible node with that name in the running scene, or null.
  static Node* findFrontMostVisible(const std::string& name);
  // A node's world bounding box in window pixels (origin bottom-left).
  static Rect windowRectOf(const Node* node);

 private:
  AutomationTarget& target_;
  FrameDrawing drawing_ = FrameDrawing::EveryFrame;
  bool quit_ = false;
};

}  // namespace reef
