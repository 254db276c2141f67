#include "scene/Director.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace reef {

#if defined(__GLIBC__)
namespace {
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace
#endif

Director& Director::instance() {
  // Never destroyed: nodes released during static destruction still reach it.
  static Director* director = new Director();
  return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
#if defined(__GLIBC__)
  // Decoded pictures and the GL driver's texture copies are large and come
  // and go with the screens: a fixed threshold keeps them in their own
  // mappings, returned to the system when freed, instead of letting the
  // allocator raise its threshold and keep them in a heap that only grows.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    REEF_LOG_ERROR("runWithScene: the scene is null");
    return;
  }
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  scene->retain();
  // Set before onEnter, so that a replaceScene call made there is queued instead of starting a
  // second scene at once.
  runningScene_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    REEF_LOG_ERROR("replaceScene: the scene is null");
    return;
  }
  if (!runningScene_) {
    runWithScene(scene);
    return;
  }
  // Retaining before releasing matters when the same scene is requested twice, as the release
  // could otherwise destroy it. A replaced pending scene was never entered, so it needs no onExit.
  scene->retain();
  if (pendingScene_) pendingScene_->release();
  pendingScene_ = scene;
}

void Director::applyPendingScene() {
  if (!pendingScene_) return;
  Scene* old = runningScene_;
  // The pending reference becomes the running one, so no retain is needed. Clearing pendingScene_
  // before the callbacks lets them queue another scene for the next pass.
  runningScene_ = pendingScene_;
  pendingScene_ = nullptr;
  if (old) {
    old->onExit();
    old->cleanup();
    old->release();
  }
  runningScene_->onEnter();
  runningScene_->onEnterTransitionDidFinish();
}

void Director::reset() {
  if (pendingScene_) {
    pendingScene_->release();
    pendingScene_ = nullptr;
  }
  if (runningScene_) {
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    old->onExit();
    old->cleanup();
    old->release();
  }
  // Clears what is left after the scene's own cleanup; the pool is drained last, to free objects
  // released on the way.
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  AutoreleasePool::instance().drain();
}

void Director::setFrameSize(Size pixels) { frameSize_ = pixels; }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  if (width <= 0 || height <= 0) {
    REEF_LOG_ERROR("setDesignResolutionSize: invalid size %g x %g", width, height);
    return;
  }
  designSize_ = {width, height};
}

// Each axis scales on its own and y is not flipped. With a 960x640 design on a 1920x1280 frame,
// pixel (480, 320) becomes (240, 160). The frame size must not be zero.
Vec2 Director::windowToDesign(Vec2 pixel) const {
  return {pixel.x * designSize_.width / frameSize_.width, pixel.y * designSize_.height / frameSize_.height};
}

Vec2 Director::designToWindow(Vec2 point) const {
  return {point.x * frameSize_.width / designSize_.width, point.y * frameSize_.height / designSize_.height};
}

Mat4 Director::getProjection() const {
  return Mat4::orthographic(0, designSize_.width, 0, designSize_.height, -1024, 1024);
}

void Director::mainLoop(float dt) {
  // While not animating, a queued scene waits as well and the frame is not counted.
  if (!animating_) return;
  scheduler_->update(dt);
  actionManager_->update(dt);
  applyPendingScene();
  ++totalFrames_;
}

void Director::endFrame() { AutoreleasePool::instance().drain(); }

}  // namespace reef
