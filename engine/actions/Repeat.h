// Runs a finite action a number of times. Each round ends with update(1) and
// the next one starts from where it left the node, so relative actions
// (MoveBy, RotateBy) add up. An inner action without duration runs all its
// rounds in one frame.
#pragma once

#include "actions/Action.h"

namespace reef {

class Repeat : public ActionInterval {
 public:
  // Null (with an error line) when `action` is null.
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 0;
  unsigned completed_ = 0;
  bool innerRunning_ = false;
};

}  // namespace reef
