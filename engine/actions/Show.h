// Instantly shows a node.
#pragma once

#include "actions/Action.h"

namespace reef {

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

}  // namespace reef
