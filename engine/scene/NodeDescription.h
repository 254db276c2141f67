// What a node tells the automation driver's dump about itself beyond the
// common fields (text, image file, current animation, percent, ...).
#pragma once

#include <string>

namespace reef {

class NodeDescription {
 public:
  virtual ~NodeDescription() = default;
  virtual void addText(const char* key, const std::string& value) = 0;
  virtual void addNumber(const char* key, double value) = 0;
  virtual void addBool(const char* key, bool value) = 0;
};

}  // namespace reef
