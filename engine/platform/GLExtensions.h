// Whole-word lookup in a space-separated GL or EGL extension list.
#pragma once

#include <cstring>

namespace reef {

inline bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  }
  return false;
}

}  // namespace reef
