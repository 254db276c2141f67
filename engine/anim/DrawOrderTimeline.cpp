/*
 * Rebuilds the skeleton's list of slot pointers from the last key at or before the given time, so
 * an order holds until the next key.
 */
#include "anim/DrawOrderTimeline.h"

#include <algorithm>

#include "anim/Skeleton.h"

namespace reef {

void DrawOrderTimeline::apply(Skeleton& skeleton, float time) const {
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
  if (next == keys_.begin()) return;
  const std::vector<int>& order = (next - 1)->slotOrder;
  auto& drawOrder = skeleton.drawOrder();
  auto& slots = skeleton.slots();
  // The list must already have an entry per slot, and a non-empty key must name as many.
  for (size_t i = 0; i < slots.size(); ++i) drawOrder[i] = &slots[order.empty() ? i : order[i]];
}

}  // namespace reef
