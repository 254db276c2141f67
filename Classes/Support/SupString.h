// Number to text, for setting keys ("SubmenuItem175") and numbers on screen.
#pragma once

#include <string>

namespace sup {

class SupString {
 public:
  // Decimal text: "-" for negatives, no leading zeros.
  static std::string int2String(long long n);
};

}  // namespace sup
