// Rotates a node by an angle (degrees, clockwise).
#pragma once

#include "actions/Action.h"

namespace reef {

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float delta_ = 0, start_ = 0;
};

}  // namespace reef
