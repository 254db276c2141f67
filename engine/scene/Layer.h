// A full-screen node that forms and popups derive from; it can carry a touch
// and a keyboard listener (see input/).
#pragma once

#include "scene/Node.h"

namespace reef {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  const char* typeName() const override { return "Layer"; }
};

}  // namespace reef
