/*
 * Holds one changeable pose over shared, read-only data. Slots show attachments through plain
 * pointers that belong to the data's skins, and the drawing order is a list of pointers into the
 * slot vector, so neither vector may grow after construction. Changes to bones reach the corners
 * and bounds only after updateWorldTransform, while slot changes count at once. Attachment names
 * are resolved through the current skin first and the default skin second.
 */
#include "anim/Skeleton.h"

#include <algorithm>
#include <limits>

#include "anim/RegionAttachment.h"
#include "base/Log.h"

namespace reef {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Bones point at their parents inside bones_, so it must never reallocate.
  bones_.reserve(data_->bones.size());
  // A parent must have a smaller index than its child, because its Bone has to exist already when
  // its address is taken.
  for (const BoneData& bone : data_->bones) {
    bones_.emplace_back(bone, bone.parent >= 0 ? &bones_[bone.parent] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& slot : data_->slots) slots_.emplace_back(slot, bones_[slot.bone]);
  // No skin is chosen yet, so the setup attachments come from the default skin alone.
  setSlotsToSetupPose();
  updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
  // Parents come before their children in the data.
  for (Bone& bone : bones_) bone.updateWorldTransform();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
}

// Also puts the drawing order back to the order of the data. The chosen skin stays, and setup
// names are looked up in it.
void Skeleton::setSlotsToSetupPose() {
  drawOrder_.clear();
  for (Slot& slot : slots_) {
    drawOrder_.push_back(&slot);
    slot.color = slot.data().color;
    slot.attachment =
        slot.data().attachment.empty() ? nullptr : getAttachment(slot.data().index, slot.data().attachment);
  }
}

Bone* Skeleton::findBone(const std::string& name) {
  const int index = data_->findBoneIndex(name);
  return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(const std::string& name) {
  const int index = data_->findSlotIndex(name);
  return index < 0 ? nullptr : &slots_[index];
}

const Attachment* Skeleton::getAttachment(const std::string& slotName,
                                          const std::string& attachmentName) const {
  const int index = data_->findSlotIndex(slotName);
  return index < 0 ? nullptr : getAttachment(index, attachmentName);
}

const Attachment* Skeleton::getAttachment(int slotIndex, const std::string& attachmentName) const {
  // A skin needs to hold only what differs from the default skin; a name it lacks falls through.
  if (skin_) {
    if (const Attachment* attachment = skin_->find(slotIndex, attachmentName)) return attachment;
  }
  const Skin* fallback = data_->defaultSkin();
  return fallback ? fallback->find(slotIndex, attachmentName) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
  Slot* slot = findSlot(slotName);
  if (!slot) {
    REEF_LOG_ERROR("skeleton %s: unknown slot \"%s\"", data_->name.c_str(), slotName.c_str());
    return false;
  }
  if (attachmentName.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  // Looked up before the slot is touched, so after a failure the slot still shows what it showed.
  const Attachment* attachment = getAttachment(slot->data().index, attachmentName);
  if (!attachment) {
    REEF_LOG_ERROR("skeleton %s: slot \"%s\" has no attachment \"%s\"", data_->name.c_str(), slotName.c_str(),
                   attachmentName.c_str());
    return false;
  }
  slot->attachment = attachment;
  return true;
}

bool Skeleton::setSkin(const std::string& skinName) {
  const Skin* next = data_->findSkin(skinName);
  if (!next) {
    REEF_LOG_ERROR("skeleton %s: unknown skin \"%s\"", data_->name.c_str(), skinName.c_str());
    return false;
  }
  // Must be set before the loop, since getAttachment reads skin_. A shown name found in neither
  // the new skin nor the default one leaves its slot empty; slots that show nothing stay that way.
  skin_ = next;
  for (Slot& slot : slots_) {
    if (slot.attachment) slot.attachment = getAttachment(slot.data().index, slot.attachment->name());
  }
  return true;
}

Rect Skeleton::regionBounds() const {
  // Starts inside out, with the minimum above the maximum, so the first corner replaces both.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Slot* slot : drawOrder_) {
    if (!slot->attachment || slot->attachment->type() != AttachmentType::Region) continue;
    for (Vec2 corner : static_cast<const RegionAttachment*>(slot->attachment)->worldVertices(slot->bone())) {
      minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y), maxY = std::max(maxY, corner.y);
    }
  }
  // Still inside out means that no region corner was visited.
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace reef
