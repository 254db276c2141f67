// Instantly flips a node's visibility.
#pragma once

#include "actions/Action.h"

namespace reef {

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
  void update(float t) override;
};

}  // namespace reef
