// A polygon in its bone's space, used for hit tests; never drawn.
#pragma once

#include <vector>

#include "anim/Attachment.h"
#include "base/Math.h"

namespace reef {

class Bone;

class BoundingBoxAttachment : public Attachment {
 public:
  BoundingBoxAttachment(std::string name, std::vector<Vec2> vertices)
      : Attachment(std::move(name), AttachmentType::BoundingBox), vertices_(std::move(vertices)) {}

  const std::vector<Vec2>& vertices() const { return vertices_; }
  // The polygon in skeleton space, written into `out`.
  void computeWorldVertices(const Bone& bone, std::vector<Vec2>& out) const;

 private:
  std::vector<Vec2> vertices_;
};

}  // namespace reef
