// Waits; used to space the parts of a sequence.
#pragma once

#include "actions/Action.h"

namespace reef {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

}  // namespace reef
