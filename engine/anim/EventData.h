// A named event of a skeleton with its default values.
#pragma once

#include <string>

namespace reef {

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

}  // namespace reef
