/*
 * Logs failed checks under a shortened source path, which is worked out once per file and then
 * reused.
 */
#include "Support/SupAssert.h"

#include <map>
#include <string>

#include "base/Log.h"

namespace sup {

const char* gameSourcePath(const char* file) {
  // Interned per file so that the returned text stays valid.
  static std::map<std::string, std::string> paths;
  auto [entry, inserted] = paths.try_emplace(file ? file : "");
  if (inserted) {
    std::string path = entry->first;
    const size_t classes = path.rfind("Classes/");
    // The last match counts, so an outer folder that is also called Classes is cut away.
    if (classes != std::string::npos) path.erase(0, classes);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name and is kept.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    entry->second = path;
  }
  return entry->second.c_str();
}

void logFailedCheck(const char* file, const char* function, int line) {
  reef::logAssertion(gameSourcePath(file), function, line);
}

}  // namespace sup
