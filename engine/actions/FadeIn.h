// Fades a node to full opacity from wherever it is.
#pragma once

#include "actions/FadeTo.h"

namespace reef {

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

}  // namespace reef
