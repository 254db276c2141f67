// The base of the game's widgets that are not forms (tools, blemishes, the menu bar).
#pragma once

#include "scene/Node.h"

class BaseControl : public reef::Node {
 public:
  bool init() override { return reef::Node::init(); }
  void onEnter() override { reef::Node::onEnter(); }
  void onExit() override { reef::Node::onExit(); }
};
