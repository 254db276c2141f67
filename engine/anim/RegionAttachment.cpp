/*
 * Works out the picture's four corners in the bone's space once, at construction, so that each
 * later pose only has to pass them through the bone's transform.
 */
#include "anim/RegionAttachment.h"

#include <cmath>

#include "anim/Bone.h"

namespace reef {

// Only a pointer to the region is kept, so the atlas must outlive the attachment.
RegionAttachment::RegionAttachment(std::string name, const AtlasRegion& region, const Placement& placement,
                                   Color4F color)
    : Attachment(std::move(name), AttachmentType::Region),
      region_(&region),
      placement_(placement),
      color_(color) {
  const float halfWidth = placement.width * placement.scaleX * 0.5f;
  const float halfHeight = placement.height * placement.scaleY * 0.5f;
  const float radians = degreesToRadians(placement.rotation);
  const float c = std::cos(radians), s = std::sin(radians);
  const std::array<Vec2, 4> local{Vec2{-halfWidth, -halfHeight}, Vec2{halfWidth, -halfHeight},
                                  Vec2{-halfWidth, halfHeight}, Vec2{halfWidth, halfHeight}};
  for (size_t i = 0; i < local.size(); ++i) {
    // Scale is already in the half sizes, then comes rotation, then the offset. With size 20 x 10,
    // rotation 90 and x = 5, corner (-10, -5) lands at (10, -10).
    corners_[i] = {placement.x + local[i].x * c - local[i].y * s,
                   placement.y + local[i].x * s + local[i].y * c};
  }
}

std::array<Vec2, 4> RegionAttachment::worldVertices(const Bone& bone) const {
  std::array<Vec2, 4> out;
  for (size_t i = 0; i < corners_.size(); ++i) out[i] = bone.localToWorld(corners_[i]);
  return out;
}

}  // namespace reef
