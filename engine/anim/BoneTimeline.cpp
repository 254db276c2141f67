/*
 * Writes one bone property as the setup value plus or times the sampled key. Starting from the
 * setup pose each time means that repeated calls do not accumulate.
 */
#include "anim/BoneTimeline.h"

#include "anim/Skeleton.h"

namespace reef {

void BoneTimeline::apply(Skeleton& skeleton, float time) const {
  // Without keys the sampled values are zeros, which would collapse a scale to nothing.
  if (keys_.keys().empty()) return;
  Bone& bone = skeleton.bones()[boneIndex_];
  const BoneData& setup = bone.data();
  const auto values = keys_.valuesAt(time);
  switch (property_) {
    case Property::Rotate:
      bone.rotation = setup.rotation + values[0];
      break;
    case Property::Translate:
      bone.x = setup.x + values[0];
      bone.y = setup.y + values[1];
      break;
    case Property::Scale:
      bone.scaleX = setup.scaleX * values[0];
      bone.scaleY = setup.scaleY * values[1];
      break;
  }
}

}  // namespace reef
