// The logo screen, the only form of the logo scene: it plays the start-up
// animation, creates the player profile and after 3 s switches to the home
// scene.
#pragma once

#include "GUI/Form.h"

class LogoForm : public Form {
 public:
  static constexpr float kHomeDelay = 3.0f;

  LogoForm();
  bool init() override;
  void goHome(float dt);
  const char* typeName() const override { return "LogoForm"; }
};
