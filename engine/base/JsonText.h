// Parsing JSON text that comes from files: no input, however deep, can
// exhaust the stack, neither in the parse nor in the walks over the tree
// that follow it.
//
// Usage:
//   rapidjson::Document document;
//   if (const auto fault = reef::parseJsonText(document, text)) log(fault->offset, fault->what);
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reef {

// Far deeper than any file of ours nests (layouts reach 13), far shallower
// than what a recursive walk over the tree could not take.
constexpr size_t kMaxJsonNesting = 128;

struct JsonFault {
  size_t offset;
  std::string what;
};

enum class JsonNumbers { AsNumbers, AsStrings };

// Nothing when `document` now holds the parsed text; else where and why it
// is refused (bad JSON, or arrays and objects nested deeper than
// kMaxJsonNesting). The parse itself is iterative.
std::optional<JsonFault> parseJsonText(rapidjson::Document& document, std::string_view text,
                                       JsonNumbers numbers = JsonNumbers::AsNumbers);

}  // namespace reef
