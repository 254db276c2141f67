/*
 * Reads braced configuration text: points and rectangles go through sscanf, while lists are
 * unwrapped, cut at the delimiter and, if wanted, converted to integers.
 */
#include "Support/SupUtils.h"

#include <cstdio>

#include "Support/SupCString.h"

namespace sup {
namespace {

// The characters after a leading "{" up to the first "}" (or the end).
std::string bracketedContent(const std::string& text) {
  if (text.empty() || text[0] != '{') return {};
  const size_t close = text.find('}', 1);
  // The text starts at index 1, hence close - 1: "{5,6}" closes at 4 and gives three characters.
  return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

}  // namespace

reef::Vec2 SupUtils::toPoint(const char* s) {
  float x = 0.0f;
  float y = 0.0f;
  // sscanf stops at the first mismatch and later components keep their zeros: "{4,x}" gives (4,
  // 0).
  if (s) std::sscanf(s, "{%g,%g}", &x, &y);
  return {x, y};
}

reef::Rect SupUtils::toRect(const char* s) {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  if (s) std::sscanf(s, "{%g,%g,%g,%g}", &x, &y, &w, &h);
  return {x, y, w, h};
}

std::vector<std::string> SupUtils::SplitString(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  const std::string content = bracketedContent(text);
  if (content.empty()) return pieces;
  if (delimiter.empty()) {
    pieces.push_back(content);
    return pieces;
  }
  // The added delimiter closes the last piece: "5,6" becomes "5,6," and yields "5" and "6".
  const std::string s = content + delimiter;
  size_t i = 0;
  while (i < s.size()) {
    const size_t p = s.find(delimiter, i);
    if (p == std::string::npos) break;
    pieces.push_back(s.substr(i, p - i));
    i = p + delimiter.size();
  }
  return pieces;
}

std::vector<int> SupUtils::SplitStringToInt(const std::string& text, const std::string& delimiter) {
  std::vector<int> values;
  for (const std::string& piece : SplitString(text, delimiter))
    values.push_back(SupCString::string2Int(piece));
  return values;
}

}  // namespace sup
