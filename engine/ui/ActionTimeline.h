// A layout file's timeline: keyframed tracks on the nodes of the file and
// named frame ranges ("animations") at 60 frames per second. It is an action
// that stays on the node it runs on (it is never done), so it can be played
// again and again:
//
//   Node* node = LayoutLoader::createNode("res/logo/Ani_logo.csb");
//   ActionTimeline* timeline = LayoutLoader::createTimeline("res/logo/Ani_logo.csb");
//   node->runAction(timeline);          // binds the tracks to the node's tree
//   timeline->play("ani_loading", true);
//
// Timing: playing a range [start, end] shows frame start at once; the end is
// reached (end - start) / 60 s later, on the step whose time arrives there.
// Then the per-animation end callback of the playing animation runs, then
// the last-frame callback; a looped play goes on from the start, a single
// play stops on the end frame (isPlaying() turns false). Callbacks may play,
// pause or stop the timeline and remove nodes.
//
// Binding: when the action starts, each track finds its node by its path of
// names from the layout root (the node the timeline runs on), or else by the
// target's name (that node itself or its first descendant of that name).
// Bound nodes are retained until the action stops.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "ui/TimelineTrack.h"

namespace reef::ui {

class ActionTimeline : public Action {
 public:
  static constexpr double kFramesPerSecond = 60;

  struct AnimationInfo {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
  };

  static ActionTimeline* create();

  void addTrack(TimelineTrack track);
  const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
  // Adding a name again replaces its range.
  void addAnimationInfo(const AnimationInfo& info);
  bool isAnimationInfoExists(const std::string& name) const;
  // None when there is no animation of that name.
  const AnimationInfo* getAnimationInfo(const std::string& name) const;
  const std::vector<AnimationInfo>& getAnimationInfos() const { return animations_; }
  // The last frame of the timeline: the file's duration or the last keyframe.
  void setDuration(int frames) { duration_ = frames; }
  int getDuration() const;

  // Plays a named animation; false (one error line) when there is none.
  bool play(const std::string& animationName, bool loop);
  void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
  // Plays from startFrame to the end of the timeline.
  void gotoFrameAndPlay(int startFrame, bool loop);
  void gotoFrameAndPause(int frame);
  void pause() { playing_ = false; }
  void resume();
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }
  int getCurrentFrame() const;
  int getStartFrame() const { return startFrame_; }
  int getEndFrame() const { return endFrame_; }
  // The animation being (or last) played; empty for plain frame ranges.
  const std::string& getCurrentAnimationName() const { return animationName_; }
  void setTimeSpeed(float speed) { speed_ = speed; }
  float getTimeSpeed() const { return speed_; }

  // Called whenever a play reaches its end frame.
  void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
  void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
  // Called whenever a play of that animation reaches its end frame.
  void setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback);
  void removeAnimationEndCallFunc(const std::string& animationName);

  // Tracks, animations, duration and speed; not the callbacks or the state.
  ActionTimeline* clone() const override;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;

 private:
  ActionTimeline() = default;
  void startRange(int startFrame, int endFrame, bool loop, std::string animationName);
  void applyFrame(double frame, bool force);
  // Runs the end callbacks; false when they changed the play or stopped the action.
  bool reachEnd();

  std::vector<TimelineTrack> tracks_;
  std::vector<AnimationInfo> animations_;
  int duration_ = -1;
  float speed_ = 1;

  std::vector<RefPtr<Node>> boundNodes_;  // parallel to tracks_; null when unbound
  std::vector<int> appliedSteps_;

  bool playing_ = false;
  bool loop_ = false;
  int startFrame_ = 0, endFrame_ = 0;
  double frame_ = 0;
  std::string animationName_;
  unsigned generation_ = 0;  // changes with every new play or goto

  std::function<void()> lastFrameCallback_;
  std::map<std::string, std::function<void()>> animationEndCallbacks_;
};

}  // namespace reef::ui
