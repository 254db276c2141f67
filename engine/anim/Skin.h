// A named set of attachments, keyed by slot and attachment name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "anim/Attachment.h"

namespace reef {

class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Takes ownership; the attachment must not be null, because its name becomes part of the key.
  void add(int slotIndex, std::unique_ptr<Attachment> attachment);
  // nullptr when the slot has no attachment of that name. The skin keeps ownership of the result.
  const Attachment* find(int slotIndex, const std::string& attachmentName) const;
  const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& attachments() const {
    return attachments_;
  }

 private:
  std::string name_;
  // Sorted by slot index, then name.
  std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments_;
};

}  // namespace reef
