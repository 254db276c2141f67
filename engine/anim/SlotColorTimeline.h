// The colour (RGBA) of one slot over time.
#pragma once

#include "anim/KeyframeCurve.h"
#include "anim/Timeline.h"

namespace reef {

class SlotColorTimeline : public Timeline {
 public:
  explicit SlotColorTimeline(int slotIndex) : slotIndex_(slotIndex) {}

  KeyframeCurve<4>& keys() { return keys_; }
  void apply(Skeleton& skeleton, float time) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  int slotIndex_;
  KeyframeCurve<4> keys_;
};

}  // namespace reef
