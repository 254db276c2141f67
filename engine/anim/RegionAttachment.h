// A picture from the atlas, placed in its bone's space.
#pragma once

#include <array>

#include "anim/Atlas.h"
#include "anim/Attachment.h"
#include "base/Math.h"

namespace reef {

class Bone;

class RegionAttachment : public Attachment {
 public:
  struct Placement {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  };
  RegionAttachment(std::string name, const AtlasRegion& region, const Placement& placement, Color4F color);

  const AtlasRegion& region() const { return *region_; }
  const Placement& placement() const { return placement_; }
  const Color4F& color() const { return color_; }

  // Corners in skeleton space: bottom-left, bottom-right, top-left, top-right (as a quad's vertices).
  std::array<Vec2, 4> worldVertices(const Bone& bone) const;

 private:
  const AtlasRegion* region_;
  Placement placement_;
  Color4F color_;
  std::array<Vec2, 4> corners_;  // in the bone's space
};

}  // namespace reef
