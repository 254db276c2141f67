// A customer's request dialog, from an element of
// "res/Config/DialogTable.json"; the hub shows one of its two texts.
#pragma once

#include <rapidjson/document.h>

#include <string>

class DialogTextData {
 public:
  explicit DialogTextData(const rapidjson::Value& object);
  virtual ~DialogTextData() = default;

  int id = 0;           // "ID": named by the "IsDialog" of sub-menu entries
  std::string dialog1;  // "Dialog1"
  std::string dialog2;  // "Dialog2"
};
