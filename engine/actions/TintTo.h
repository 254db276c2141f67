// Tints a node's colour to a value; it ends exactly there.
#pragma once

#include "actions/Action.h"
#include "base/Math.h"

namespace reef {

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, Color3B color);
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B start_, end_;
};

}  // namespace reef
