// The bounding-box attachments of a posed skeleton as polygons in skeleton
// (node) space, for hit tests.
//
//   SkeletonBounds bounds;
//   bounds.update(skeleton);   // after the pose is computed; polygons do not follow later poses
//   const Polygon* outline = bounds.polygon(skeleton.getAttachment("collision", "collision"));
//   if (outline && outline->containsPoint(node->convertToNodeSpace(touch))) ...
#pragma once

#include <vector>

#include "anim/BoundingBoxAttachment.h"
#include "anim/Polygon.h"
#include "anim/Skeleton.h"

namespace reef {

class SkeletonBounds {
 public:
  // Rebuilds the polygons of the bounding boxes shown now; with `updateAabb`
  // also the box around them all.
  void update(const Skeleton& skeleton, bool updateAabb = true);

  // The polygon of a bounding box shown at the last update; nullptr otherwise.
  const Polygon* polygon(const Attachment* attachment) const;
  // The same by attachment name (the first shown with that name).
  const Polygon* polygon(const std::string& attachmentName) const;
  // The first bounding box whose polygon contains the point; nullptr for none.
  const BoundingBoxAttachment* containsPoint(Vec2 point) const;

  bool aabbContainsPoint(Vec2 point) const { return !boxes_.empty() && aabb_.containsPoint(point); }
  const Rect& aabb() const { return aabb_; }
  size_t size() const { return boxes_.size(); }

 private:
  std::vector<const BoundingBoxAttachment*> boxes_;
  // Kept in place across updates so that pointers to polygons stay valid
  // while the same boxes are shown.
  std::vector<Polygon> polygons_;
  Rect aabb_;
};

}  // namespace reef
