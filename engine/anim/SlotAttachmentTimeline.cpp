/*
 * Shows the attachment of the last key at or before the given time; the binary search needs keys
 * in ascending time order.
 */
#include "anim/SlotAttachmentTimeline.h"

#include <algorithm>

#include "anim/Skeleton.h"

namespace reef {

void SlotAttachmentTimeline::apply(Skeleton& skeleton, float time) const {
  // With keys at 0, 1 and 2, time 1 finds the key at 2, so the one before it applies.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
  if (next == keys_.begin()) return;
  const std::string& name = (next - 1)->attachmentName;
  skeleton.slots()[slotIndex_].attachment = name.empty() ? nullptr : skeleton.getAttachment(slotIndex_, name);
}

}  // namespace reef
