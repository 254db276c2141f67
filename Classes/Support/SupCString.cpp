/*
 * Reads the number in a wider type, then narrows it to int.
 */
#include "Support/SupCString.h"

#include <climits>
#include <cstdlib>

namespace sup {

int SupCString::string2Int(const char* s) {
  if (!s) return 0;
  char* end = nullptr;
  const long long value = std::strtoll(s, &end, 10);
  if (end == s) return 0;
  // strtoll itself saturates, so even longer digit strings are clamped here.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace sup
