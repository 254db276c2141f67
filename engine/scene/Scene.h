// The root of a running node tree; its size is the design size.
#pragma once

#include "scene/Node.h"

namespace reef {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
  const char* typeName() const override { return "Scene"; }
};

}  // namespace reef
