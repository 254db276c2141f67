// Fades a node to full transparency from wherever it is.
#pragma once

#include "actions/FadeTo.h"

namespace reef {

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

}  // namespace reef
