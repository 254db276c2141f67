/*
 * Combines a bone's local position, rotation and scale with its parent's world transform, and
 * converts points and directions back out of the result. Only the direct parent is read, so
 * parents must be updated before their children.
 */
#include "anim/Bone.h"

#include <cmath>

namespace reef {

void Bone::setToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

void Bone::updateWorldTransform() {
  const float radians = degreesToRadians(rotation);
  const float c = std::cos(radians), s = std::sin(radians);
  const float la = c * scaleX, lb = -s * scaleY, lc = s * scaleX, ld = c * scaleY;
  if (!parent_) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld;
    worldX_ = x, worldY_ = y;
    return;
  }
  const Bone& p = *parent_;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
  worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
  worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
}

Vec2 Bone::worldToLocal(Vec2 world) const {
  const float determinant = a_ * d_ - b_ * c_;
  // A scale of zero flattens the transform and leaves no inverse, so a default Vec2 is returned
  // instead of dividing by zero.
  if (std::fabs(determinant) < 1e-12f) return {};
  const float dx = world.x - worldX_, dy = world.y - worldY_;
  return {(d_ * dx - b_ * dy) / determinant, (a_ * dy - c_ * dx) / determinant};
}

float Bone::worldRotation() const { return std::atan2(c_, a_) * 180.0f / kPi; }
// Being a length, this loses the sign: an unrotated root bone with scaleX -2 reports scale 2 and a
// rotation of half a turn.
float Bone::worldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }
float Bone::worldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

}  // namespace reef
