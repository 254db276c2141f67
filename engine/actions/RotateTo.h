// Rotates a node to an angle (degrees, clockwise) the short way round, and
// ends with exactly that angle.
#pragma once

#include "actions/Action.h"

namespace reef {

class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float angle_ = 0, start_ = 0, delta_ = 0;
};

}  // namespace reef
