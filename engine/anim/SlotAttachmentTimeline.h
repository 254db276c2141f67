// Which attachment one slot shows over time; changes nothing before its first key.
#pragma once

#include <string>
#include <vector>

#include "anim/Timeline.h"

namespace reef {

class Attachment;

class SlotAttachmentTimeline : public Timeline {
 public:
  struct Key {
    float time = 0;
    std::string attachmentName;  // empty: the slot shows nothing
  };

  explicit SlotAttachmentTimeline(int slotIndex) : slotIndex_(slotIndex) {}

  void add(Key key) { keys_.push_back(std::move(key)); }
  void apply(Skeleton& skeleton, float time) const override;
  float duration() const override { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  int slotIndex_;
  std::vector<Key> keys_;
};

}  // namespace reef
