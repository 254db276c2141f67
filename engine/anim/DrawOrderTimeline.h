// The drawing order of the slots over time; changes nothing before its first key.
#pragma once

#include <vector>

#include "anim/Timeline.h"

namespace reef {

class DrawOrderTimeline : public Timeline {
 public:
  struct Key {
    float time = 0;
    std::vector<int> slotOrder;  // every slot index once, back to front; empty: the setup order
  };

  void add(Key key) { keys_.push_back(std::move(key)); }
  void apply(Skeleton& skeleton, float time) const override;
  float duration() const override { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Key> keys_;
};

}  // namespace reef
