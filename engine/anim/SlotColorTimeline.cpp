/*
 * Writes the curve's four values at the given time to the slot's colour; without keys the colour
 * stays unchanged.
 */
#include "anim/SlotColorTimeline.h"

#include "anim/Skeleton.h"

namespace reef {

void SlotColorTimeline::apply(Skeleton& skeleton, float time) const {
  if (keys_.keys().empty()) return;
  const auto rgba = keys_.valuesAt(time);
  skeleton.slots()[slotIndex_].color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace reef
