// The director runs the frame loop: it owns the running scene, the scheduler,
// the action manager and the event dispatcher, and maps the window onto the
// design resolution.
//
// One frame: `mainLoop` runs the scheduler (with the main-thread queue), the
// actions and a pending scene replacement; the platform runner then draws the
// running scene and calls `endFrame`, which drains the autorelease pool.
#pragma once

#include <functional>
#include <memory>

#include "base/Math.h"

namespace reef {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ExactFit };

class Director {
 public:
  static Director& instance();

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actionManager_; }
  EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

  // Scenes. The first scene starts at once; a replacement happens at the end
  // of the current frame's updates (or at the next frame when called outside
  // one), and the old scene is released then.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_; }
  // Ends the running scene and drops everything scheduled (process end, tests).
  void reset();

  // Window (pixels) and design resolution (points).
  void setFrameSize(Size pixels);
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {}; }
  // Window pixel (origin bottom-left) to design point, and back.
  Vec2 windowToDesign(Vec2 pixel) const;
  Vec2 designToWindow(Vec2 point) const;

  // Frame loop.
  void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
  float getAnimationInterval() const { return animationInterval_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  uint64_t getTotalFrames() const { return totalFrames_; }

  // The projection that maps the design area onto the window.
  Mat4 getProjection() const;

  // Runs the updates of one frame of `dt` seconds; nothing happens while the
  // animation is stopped.
  void mainLoop(float dt);
  void endFrame();

 private:
  Director();
  void applyPendingScene();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<EventDispatcher> eventDispatcher_;

  Scene* runningScene_ = nullptr;
  Scene* pendingScene_ = nullptr;

  Size frameSize_{640, 960};
  Size designSize_{640, 960};
  float animationInterval_ = 1.0f / 60;
  bool animating_ = true;
  uint64_t totalFrames_ = 0;
};

}  // namespace reef
