// A named animation: timelines that pose a skeleton at a time, and the
// events it fires, in time order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationEvent.h"
#include "anim/Timeline.h"

namespace reef {

class Skeleton;

class Animation {
 public:
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
            std::vector<AnimationEvent> events);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }

  // Poses the skeleton at `time` (0 to duration); bones and slots that no
  // timeline keys keep their values.
  void apply(Skeleton& skeleton, float time) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::vector<AnimationEvent> events_;
  float duration_ = 0;
};

}  // namespace reef
