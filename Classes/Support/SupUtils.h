// Parsers for the text members of configuration records: points "{x,y}",
// rectangles "{x,y,w,h}" and lists "{a,b,c}".
#pragma once

#include <string>
#include <vector>

#include "base/Math.h"

namespace sup {

class SupUtils {
 public:
  // "{12.5,-3}" -> (12.5, -3); (0, 0) for null; a component that cannot be
  // read is 0 ("12,3" without braces gives (0, 0)).
  static reef::Vec2 toPoint(const char* s);
  static reef::Vec2 toPoint(const std::string& s) { return toPoint(s.c_str()); }

  // "{x,y,w,h}" -> rectangle with that origin and size; unread components 0.
  static reef::Rect toRect(const char* s);
  static reef::Rect toRect(const std::string& s) { return toRect(s.c_str()); }

  // The text between a leading "{" and the first "}" cut at every
  // `delimiter`, keeping empty pieces: "{5,,6}" -> "5", "", "6". Text that
  // does not start with "{", and "{}", give an empty list. An empty
  // delimiter gives the bracketed text as one piece.
  static std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

  // SplitString, then string2Int on every piece (an empty piece gives 0).
  static std::vector<int> SplitStringToInt(const std::string& text, const std::string& delimiter);
};

}  // namespace sup
