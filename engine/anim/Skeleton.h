// A posed instance of SkeletonData: bones with world transforms, slots with
// their current attachments and colours, and the drawing order.
//
//   Skeleton skeleton(data);
//   animation.apply(skeleton, time);   // or AnimationState::apply
//   skeleton.updateWorldTransform();   // then draw or hit-test
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/Bone.h"
#include "anim/SkeletonData.h"
#include "anim/Slot.h"

namespace reef {

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  void updateWorldTransform();
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slots from back to front.
  std::vector<Slot*>& drawOrder() { return drawOrder_; }
  const std::vector<Slot*>& drawOrder() const { return drawOrder_; }

  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);

  // The attachment of that name for the slot in the current skin, then the
  // default skin; nullptr when there is none.
  const Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
  const Attachment* getAttachment(int slotIndex, const std::string& attachmentName) const;
  // Shows an attachment in a slot (an empty name shows nothing); false and one
  // error line for an unknown slot or attachment.
  bool setAttachment(const std::string& slotName, const std::string& attachmentName);
  // Switches to a named skin; slots keep their attachment names. False (and one
  // error line) when there is no such skin.
  bool setSkin(const std::string& skinName);
  const Skin* skin() const { return skin_; }

  // The box around every region attachment shown, in skeleton space, as posed
  // by the last updateWorldTransform; empty when nothing is shown.
  Rect regionBounds() const;

  Color4F color;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
};

}  // namespace reef
