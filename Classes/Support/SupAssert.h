// The game's failed-check line: "%s function:%s line:%d" at error priority,
// with the source path as the game names it ("Classes/Entity/Item"), and
// execution goes on.
//
//   SUP_ASSERT(index < list.size());
#pragma once

namespace sup {

// "/any/where/Classes/Entity/Item.cpp" -> "Classes/Entity/Item".
const char* gameSourcePath(const char* file);
void logFailedCheck(const char* file, const char* function, int line);

}  // namespace sup

#define SUP_ASSERT(condition)                                              \
  do {                                                                     \
    if (!(condition)) ::sup::logFailedCheck(__FILE__, __func__, __LINE__); \
  } while (0)
