// Calls a function once, e.g. at the end of a sequence. The function may stop
// or remove actions (its own included) and may remove its node.
#pragma once

#include <functional>

#include "actions/Action.h"

namespace reef {

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  CallFunc* clone() const override;
  // Called at the mirrored moment of a reversed sequence.
  CallFunc* reverse() const override;
  void update(float t) override;

 private:
  std::function<void()> function_;
};

}  // namespace reef
