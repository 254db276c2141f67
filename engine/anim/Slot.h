// A slot of a posed skeleton: the attachment it shows and its colour.
#pragma once

#include "anim/Attachment.h"
#include "anim/Bone.h"
#include "anim/SkeletonData.h"

namespace reef {

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone) : color(data.color), data_(&data), bone_(&bone) {}

  const SlotData& data() const { return *data_; }
  Bone& bone() const { return *bone_; }

  Color4F color;
  // Owned by the skeleton's data; nullptr when the slot shows nothing.
  const Attachment* attachment = nullptr;

 private:
  const SlotData* data_;
  Bone* bone_;
};

}  // namespace reef
