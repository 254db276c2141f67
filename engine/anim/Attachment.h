// What a slot can show: a picture (RegionAttachment) or a hit-test polygon
// (BoundingBoxAttachment). Attachments belong to the skin that lists them.
#pragma once

#include <string>

namespace reef {

enum class AttachmentType { Region, BoundingBox };

class Attachment {
 public:
  virtual ~Attachment() = default;
  const std::string& name() const { return name_; }
  AttachmentType type() const { return type_; }

 protected:
  Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type) {}

 private:
  std::string name_;
  AttachmentType type_;
};

}  // namespace reef
