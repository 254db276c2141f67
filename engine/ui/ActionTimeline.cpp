/*
 * Turns elapsed time into a frame position and has each track apply that position to its bound
 * node. The play and goto calls set the position and show it; step() then advances it, detects the
 * end, runs the callbacks and wraps or stops. Tracks, bound nodes and applied steps are parallel
 * vectors sharing one index. A play may be asked for before the action starts: unbound tracks are
 * skipped until startWithTarget() binds them and shows the current frame.
 */
#include "ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace reef::ui {
namespace {

// Frame positions accumulate float frame times; 30 steps of 1/60 s must reach frame 30.
constexpr double kFrameEpsilon = 1e-4;

}  // namespace

ActionTimeline* ActionTimeline::create() {
  auto* timeline = new ActionTimeline();
  timeline->autorelease();
  return timeline;
}

// Grows the three parallel vectors together, because applyFrame() and startWithTarget() index them
// alike. A track added while there is a target is bound at once.
void ActionTimeline::addTrack(TimelineTrack track) {
  tracks_.push_back(std::move(track));
  boundNodes_.emplace_back();
  appliedSteps_.push_back(-1);
  if (target_) {
    boundNodes_.back() = RefPtr<Node>(tracks_.back().resolveTarget(target_));
  }
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
  for (AnimationInfo& existing : animations_) {
    if (existing.name == info.name) {
      existing = info;
      return;
    }
  }
  animations_.push_back(info);
}

bool ActionTimeline::isAnimationInfoExists(const std::string& name) const {
  return getAnimationInfo(name) != nullptr;
}

const ActionTimeline::AnimationInfo* ActionTimeline::getAnimationInfo(const std::string& name) const {
  for (const AnimationInfo& info : animations_) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// A set duration of 0 or more wins, even over later keyframes; the default -1 derives it. Tracks
// ending at frame 40 and an animation ending at 60 give 60; nothing at all gives 0.
int ActionTimeline::getDuration() const {
  if (duration_ >= 0) return duration_;
  int last = 0;
  for (const TimelineTrack& track : tracks_) last = std::max(last, track.lastFrame());
  for (const AnimationInfo& info : animations_) last = std::max(last, info.endFrame);
  return last;
}

// ---- playing ----

bool ActionTimeline::play(const std::string& animationName, bool loop) {
  const AnimationInfo* info = getAnimationInfo(animationName);
  if (!info) {
    REEF_LOG_ERROR("ActionTimeline: no animation named '%s'", animationName.c_str());
    return false;
  }
  startRange(info->startFrame, info->endFrame, loop, info->name);
  return true;
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
  startRange(startFrame, endFrame, loop, "");
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
  startRange(startFrame, getDuration(), loop, "");
}

void ActionTimeline::startRange(int startFrame, int endFrame, bool loop, std::string animationName) {
  // The new number tells a reachEnd() in progress that a callback has started another play.
  ++generation_;
  startFrame_ = std::max(0, startFrame);
  // A range of 10 to 5 becomes 10 to 10, so the length is never negative.
  endFrame_ = std::max(startFrame_, endFrame);
  loop_ = loop;
  animationName_ = std::move(animationName);
  frame_ = startFrame_;
  playing_ = true;
  applyFrame(frame_, true);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
  ++generation_;
  playing_ = false;
  frame_ = std::max(0, frame);
  applyFrame(frame_, true);
}

void ActionTimeline::resume() {
  // A single play that already stands on its end frame stays stopped; a looped one may go on from
  // there.
  if (frame_ < endFrame_ || loop_) playing_ = true;
}

int ActionTimeline::getCurrentFrame() const { return static_cast<int>(std::floor(frame_ + kFrameEpsilon)); }

void ActionTimeline::setAnimationEndCallFunc(const std::string& animationName,
                                             std::function<void()> callback) {
  animationEndCallbacks_[animationName] = std::move(callback);
}

void ActionTimeline::removeAnimationEndCallFunc(const std::string& animationName) {
  animationEndCallbacks_.erase(animationName);
}

// ---- the action ----

ActionTimeline* ActionTimeline::clone() const {
  ActionTimeline* copy = ActionTimeline::create();
  // Goes through addTrack() so that the copy's parallel vectors get their entries too.
  for (const TimelineTrack& track : tracks_) copy->addTrack(track);
  copy->animations_ = animations_;
  copy->duration_ = duration_;
  copy->speed_ = speed_;
  return copy;
}

void ActionTimeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Node* node = tracks_[i].resolveTarget(target);
    if (!node) {
      REEF_LOG_DEBUG("ActionTimeline: no node for the track of '%s' under '%s'",
                     tracks_[i].targetName().c_str(), target ? target->getName().c_str() : "");
    }
    boundNodes_[i] = RefPtr<Node>(node);
    appliedSteps_[i] = -1;
  }
  // A play asked for before the action ran shows its frame now.
  if (playing_) applyFrame(frame_, true);
}

void ActionTimeline::stop() {
  for (RefPtr<Node>& node : boundNodes_) node.reset();
  Action::stop();
}

void ActionTimeline::applyFrame(double frame, bool force) {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (Node* node = boundNodes_[i].get()) tracks_[i].apply(node, frame, appliedSteps_[i], force);
  }
}

bool ActionTimeline::reachEnd() {
  const unsigned generation = generation_;
  // pause() does not change the generation, so a loop paused by a callback still wraps to its
  // start but takes no further steps.
  auto stillOurs = [&] { return generation == generation_ && target_ != nullptr; };
  auto found = animationEndCallbacks_.find(animationName_);
  if (!animationName_.empty() && found != animationEndCallbacks_.end() && found->second) {
    // Called through a copy, because the callback may replace or remove its own map entry while it
    // runs.
    std::function<void()> callback = found->second;
    callback();
    if (!stillOurs()) return false;
  }
  if (lastFrameCallback_) {
    std::function<void()> callback = lastFrameCallback_;
    callback();
    if (!stillOurs()) return false;
  }
  return true;
}

void ActionTimeline::step(float dt) {
  if (!playing_ || !target_) return;
  // A callback may stop the action, which may release the last reference.
  RefPtr<ActionTimeline> keepAlive(this);
  frame_ += static_cast<double>(dt) * speed_ * kFramesPerSecond;
  if (frame_ + kFrameEpsilon < endFrame_) {
    applyFrame(frame_, false);
    return;
  }
  // For the range 0 to 30, a step landing on 32 shows frame 30, runs the callbacks, then continues
  // at 2. One landing on 95 leaves 65 over and continues at 5, with the callbacks run only once.
  const double overshoot = std::max(0.0, frame_ - endFrame_);
  frame_ = endFrame_;
  applyFrame(frame_, false);
  // Cleared before the callbacks, so that they see a finished play and one they start is not
  // switched off afterwards.
  if (!loop_) playing_ = false;
  if (!reachEnd() || !loop_) return;
  const double length = endFrame_ - startFrame_;
  frame_ = startFrame_ + (length > 0 ? std::fmod(overshoot, length) : 0);
  applyFrame(frame_, false);
}

}  // namespace reef::ui
