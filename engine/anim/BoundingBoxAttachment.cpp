/*
 * Maps the polygon through its bone into the caller's vector, whose storage can be reused between
 * calls.
 */
#include "anim/BoundingBoxAttachment.h"

#include "anim/Bone.h"

namespace reef {

void BoundingBoxAttachment::computeWorldVertices(const Bone& bone, std::vector<Vec2>& out) const {
  out.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) out[i] = bone.localToWorld(vertices_[i]);
}

}  // namespace reef
