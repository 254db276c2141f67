// One keyed property of an animation; applying it at a time sets that
// property on a skeleton.
#pragma once

namespace reef {

class Skeleton;

class Timeline {
 public:
  virtual ~Timeline() = default;
  virtual void apply(Skeleton& skeleton, float time) const = 0;
  // Time of the last key.
  virtual float duration() const = 0;
};

}  // namespace reef
