/*
 * Stores attachments under their slot index and own name, and looks them up by the same pair.
 */
#include "anim/Skin.h"

namespace reef {

void Skin::add(int slotIndex, std::unique_ptr<Attachment> attachment) {
  std::pair<int, std::string> key(slotIndex, attachment->name());
  // A duplicate key destroys the attachment stored before.
  attachments_[std::move(key)] = std::move(attachment);
}

const Attachment* Skin::find(int slotIndex, const std::string& attachmentName) const {
  const auto found = attachments_.find({slotIndex, attachmentName});
  return found == attachments_.end() ? nullptr : found->second.get();
}

}  // namespace reef
