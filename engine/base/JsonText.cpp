/*
 * Parses JSON in two passes: a flat scan first refuses text nested too deep, then RapidJSON parses
 * what is left without recursion. The scan only counts brackets and leaves all other syntax faults
 * to the parser.
 */
#include "base/JsonText.h"

#include <rapidjson/error/en.h>

namespace reef {
namespace {

// The offset of the first bracket that opens one level more than the limit,
// or npos. Brackets inside strings do not count.
size_t tooDeepAt(std::string_view text) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 128 open brackets pass; in a run of '[' the 129th, at offset 128, is the one reported.
      if (++depth > kMaxJsonNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth guard above keeps a stray closing bracket from wrapping the unsigned count.
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<JsonFault> parseJsonText(rapidjson::Document& document, std::string_view text,
                                       JsonNumbers numbers) {
  if (const size_t at = tooDeepAt(text); at != std::string_view::npos) {
    // Clears what an earlier parse left, as this path never reaches Parse.
    document.SetNull();
    return JsonFault{at,
                     "arrays and objects nested deeper than " + std::to_string(kMaxJsonNesting) + " levels"};
  }
  if (numbers == JsonNumbers::AsStrings) {
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(text.data(),
                                                                                           text.size());
  } else {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  }
  if (!document.HasParseError()) return std::nullopt;
  return JsonFault{document.GetErrorOffset(), rapidjson::GetParseError_En(document.GetParseError())};
}

}  // namespace reef
