/*
 * Owns the timelines and events of an animation and derives its duration from whichever timeline
 * or event ends last.
 */
#include "anim/Animation.h"

#include <algorithm>

namespace reef {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                     std::vector<AnimationEvent> events)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)) {
  // Events with equal times keep their given order. The sort also puts the latest event at the
  // back, where the duration is read below.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (const auto& timeline : timelines_) duration_ = std::max(duration_, timeline->duration());
  if (!events_.empty()) duration_ = std::max(duration_, events_.back().time);
}

void Animation::apply(Skeleton& skeleton, float time) const {
  for (const auto& timeline : timelines_) timeline->apply(skeleton, time);
}

}  // namespace reef
