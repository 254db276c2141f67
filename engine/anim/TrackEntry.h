// One animation playing (or queued) on a track of an AnimationState.
//
// Entries are owned by their AnimationState: a pointer stays valid while the
// entry is current or queued, and during the end callback that retires it.
#pragma once

#include <string>

#include "anim/Animation.h"

namespace reef {

class TrackEntry {
 public:
  TrackEntry(const Animation& animation, int trackIndex, bool loop)
      : animation_(&animation), trackIndex_(trackIndex), loop_(loop) {}

  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name(); }
  int trackIndex() const { return trackIndex_; }
  bool loop() const { return loop_; }

  // Seconds played, after the time scales; negative while a delayed entry waits.
  double trackTime() const { return trackTime_; }
  // The time shown in the animation: wrapped for a loop, held at the end otherwise.
  float animationTime() const;
  // How often the animation reached its end (once per loop).
  int completedCount() const { return completedCount_; }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale; }

 private:
  friend class AnimationState;

  const Animation* animation_;
  int trackIndex_;
  bool loop_;
  float timeScale_ = 1;
  double trackTime_ = 0;
  // For a queued entry: the previous entry's track time at which this one takes over.
  double startAt_ = 0;
  bool started_ = false;
  bool advanced_ = false;
  int completedCount_ = 0;
};

}  // namespace reef
