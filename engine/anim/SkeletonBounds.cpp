/*
 * Takes a snapshot of the bounding boxes a skeleton shows and answers lookups and hit tests from
 * it. Two lists run in parallel, so that entry i of one is the box whose outline is entry i of the
 * other.
 */
#include "anim/SkeletonBounds.h"

#include <algorithm>

namespace reef {

void SkeletonBounds::update(const Skeleton& skeleton, bool updateAabb) {
  boxes_.clear();
  size_t count = 0;
  for (const Slot* slot : skeleton.drawOrder()) {
    if (!slot->attachment || slot->attachment->type() != AttachmentType::BoundingBox) continue;
    const auto* box = static_cast<const BoundingBoxAttachment*>(slot->attachment);
    // Grows only when needed; otherwise an earlier polygon is refilled in place.
    if (polygons_.size() <= count) polygons_.emplace_back();
    box->computeWorldVertices(slot->bone(), polygons_[count].vertices);
    boxes_.push_back(box);
    ++count;
  }
  // Drops leftovers from an update with more boxes, keeping both lists the same length.
  polygons_.resize(count);
  // Without this step aabb_ keeps the value from the last update that computed it.
  if (!updateAabb) return;
  aabb_ = {};
  for (size_t i = 0; i < count; ++i)
    aabb_ = i == 0 ? polygons_[i].bounds() : aabb_.unionWith(polygons_[i].bounds());
}

const Polygon* SkeletonBounds::polygon(const Attachment* attachment) const {
  const auto found = std::find(boxes_.begin(), boxes_.end(), attachment);
  return found == boxes_.end() ? nullptr : &polygons_[found - boxes_.begin()];
}

const Polygon* SkeletonBounds::polygon(const std::string& attachmentName) const {
  const auto found = std::find_if(boxes_.begin(), boxes_.end(), [&](const BoundingBoxAttachment* box) {
    return box->name() == attachmentName;
  });
  return found == boxes_.end() ? nullptr : &polygons_[found - boxes_.begin()];
}

const BoundingBoxAttachment* SkeletonBounds::containsPoint(Vec2 point) const {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (polygons_[i].containsPoint(point)) return boxes_[i];
  }
  return nullptr;
}

}  // namespace reef
