// A layout file read and parsed: its root node object and its timeline
// object. Loading logs one error line naming the file when it is missing,
// is not JSON or has no root node.
#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

namespace reef::ui {

class LayoutDocument {
 public:
  static constexpr int kFormatVersion = 1;

  static std::unique_ptr<LayoutDocument> load(const std::string& fileName);

  const std::string& fileName() const { return fileName_; }
  const rapidjson::Value& root() const { return document_["root"]; }
  // None when the file has no timeline.
  const rapidjson::Value* timeline() const;

 private:
  LayoutDocument() = default;

  std::string fileName_;
  rapidjson::Document document_;
};

}  // namespace reef::ui
