// The home scene: holds the home form.
#pragma once

#include "scene/Scene.h"

class HomeScene : public reef::Scene {
 public:
  static HomeScene* create();
  ~HomeScene() override;
  bool init() override;
  const char* typeName() const override { return "HomeScene"; }
};
