// Instantly hides a node.
#pragma once

#include "actions/Action.h"

namespace reef {

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

}  // namespace reef
