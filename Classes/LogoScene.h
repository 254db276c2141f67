// The logo scene: holds the logo form.
#pragma once

#include "scene/Scene.h"

class LogoScene : public reef::Scene {
 public:
  static LogoScene* create();
  ~LogoScene() override;
  bool init() override;
  const char* typeName() const override { return "LogoScene"; }
};
