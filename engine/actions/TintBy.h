// Shifts a node's colour channels by signed amounts (clamped to 0..255).
#pragma once

#include <cstdint>

#include "actions/Action.h"
#include "base/Math.h"

namespace reef {

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  TintBy* clone() const override;
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
  Color3B start_;
};

}  // namespace reef
