// Rotation, translation or scale of one bone, relative to its setup pose:
// angles and offsets add to the setup values, scales multiply them.
#pragma once

#include "anim/KeyframeCurve.h"
#include "anim/Timeline.h"

namespace reef {

class BoneTimeline : public Timeline {
 public:
  enum class Property { Rotate, Translate, Scale };

  BoneTimeline(Property property, int boneIndex) : property_(property), boneIndex_(boneIndex) {}

  // Rotate keys use values[0] only.
  KeyframeCurve<2>& keys() { return keys_; }
  Property property() const { return property_; }
  int boneIndex() const { return boneIndex_; }

  void apply(Skeleton& skeleton, float time) const override;
  float duration() const override { return keys_.lastTime(); }

 private:
  Property property_;
  int boneIndex_;
  KeyframeCurve<2> keys_;
};

}  // namespace reef
