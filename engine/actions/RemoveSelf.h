// Removes its node from the parent, by default with clean-up, which also
// stops the node's actions: nothing after it in a sequence runs then.
#pragma once

#include "actions/Action.h"

namespace reef {

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  bool cleanup_ = true;
};

}  // namespace reef
