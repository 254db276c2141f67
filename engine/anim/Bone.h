// A bone of a posed skeleton: its local values (what animations set) and its
// world transform in skeleton space (computed by Skeleton::updateWorldTransform).
#pragma once

#include "anim/SkeletonData.h"
#include "base/Math.h"

namespace reef {

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

  const BoneData& data() const { return *data_; }
  Bone* parent() const { return parent_; }

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

  void setToSetupPose();
  // Needs the parent's world transform to be current.
  void updateWorldTransform();

  Vec2 localToWorld(Vec2 local) const {
    return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
  }
  Vec2 worldToLocal(Vec2 world) const;
  Vec2 worldPosition() const { return {worldX_, worldY_}; }
  // Counter-clockwise degrees of the bone's x axis in skeleton space.
  float worldRotation() const;
  float worldScaleX() const;
  float worldScaleY() const;

 private:
  const BoneData* data_;
  Bone* parent_;
  // World transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

}  // namespace reef
