// Text to number, for the integer pieces of configuration lists.
#pragma once

#include <string>

namespace sup {

class SupCString {
 public:
  // The decimal integer at the start of `s` after optional white space and
  // an optional sign; 0 when `s` is null or holds no number. Values beyond
  // the int range are clamped to it.
  static int string2Int(const char* s);
  static int string2Int(const std::string& s) { return string2Int(s.c_str()); }
};

}  // namespace sup
