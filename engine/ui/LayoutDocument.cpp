/*
 * Turns a layout file's JSON text into an owned document whose outline has been checked. A caller
 * gets either a complete object or null after a logged error, so the accessor can rely on the
 * checks made during loading.
 */
#include "ui/LayoutDocument.h"

#include "base/FileUtils.h"
#include "base/JsonText.h"
#include "base/Log.h"

namespace reef::ui {

std::unique_ptr<LayoutDocument> LayoutDocument::load(const std::string& fileName) {
  std::optional<std::string> text = FileUtils::instance().readText(fileName);
  if (!text) {
    REEF_LOG_FILE_ERROR(fileName, "%s: layout file not found", fileName.c_str());
    return nullptr;
  }
  std::unique_ptr<LayoutDocument> layout(new LayoutDocument());
  layout->fileName_ = fileName;
  rapidjson::Document& document = layout->document_;
  if (const auto fault = parseJsonText(document, *text)) {
    REEF_LOG_FILE_ERROR(fileName, "%s: not a layout file: bad JSON at offset %zu: %s", fileName.c_str(),
                        fault->offset, fault->what.c_str());
    return nullptr;
  }
  // Must come before the member lookups: rapidjson's FindMember requires an object, here and later
  // in timeline().
  if (!document.IsObject()) {
    REEF_LOG_FILE_ERROR(fileName, "%s: not a layout file: the top level is not an object", fileName.c_str());
    return nullptr;
  }
  // A file without a version is accepted, as is any integer up to kFormatVersion; 1.5 or "1" fails
  // IsInt and is refused.
  auto version = document.FindMember("version");
  if (version != document.MemberEnd() &&
      (!version->value.IsInt() || version->value.GetInt() > kFormatVersion)) {
    REEF_LOG_FILE_ERROR(
        fileName, "%s: layout format version %s is not supported (this build reads %d)", fileName.c_str(),
        version->value.IsInt() ? std::to_string(version->value.GetInt()).c_str() : "(not a number)",
        kFormatVersion);
    return nullptr;
  }
  auto root = document.FindMember("root");
  if (root == document.MemberEnd() || !root->value.IsObject()) {
    REEF_LOG_FILE_ERROR(fileName, "%s: not a layout file: no \"root\" node object", fileName.c_str());
    return nullptr;
  }
  return layout;
}

// Null means the key is absent. The value's type is unchecked, and the pointer is into document_,
// so it must not outlive this object.
const rapidjson::Value* LayoutDocument::timeline() const {
  auto timeline = document_.FindMember("timeline");
  return timeline == document_.MemberEnd() ? nullptr : &timeline->value;
}

}  // namespace reef::ui
