// Multiplies a node's scale by a factor on each axis.
#pragma once

#include "actions/ScaleTo.h"

namespace reef {

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  // Null when a factor is zero: nothing scales back from nothing.
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;

 private:
  float factorX_ = 1, factorY_ = 1;
};

}  // namespace reef
