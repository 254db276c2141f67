// Fades a node's opacity (0 to 255) to a value; it ends exactly there.
#pragma once

#include <cstdint>

#include "actions/Action.h"

namespace reef {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  void initWithOpacity(float duration, uint8_t opacity);

 private:
  float start_ = 255, end_ = 255;
};

}  // namespace reef
