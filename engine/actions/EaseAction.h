// Runs an interval action along an easing curve (see Easing.h):
//
//   EaseAction::create(MoveTo::create(0.5f, target), easing::Curve::BackIn)
//
// The inner action gets update(curve(t)); it ends at curve(1) = 1 exactly.
#pragma once

#include "actions/Action.h"
#include "actions/Easing.h"

namespace reef {

class EaseAction : public ActionInterval {
 public:
  // Null (with an error line) when `action` is null. Without a parameter the
  // curve's default rate or period is used.
  static EaseAction* create(ActionInterval* action, easing::Curve curve);
  static EaseAction* create(ActionInterval* action, easing::Curve curve, float parameter);
  ~EaseAction() override;

  EaseAction* clone() const override;
  // The reversed inner action along the counterpart curve (In <-> Out).
  EaseAction* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_; }
  easing::Curve getCurve() const { return curve_; }

 private:
  ActionInterval* inner_ = nullptr;  // retained
  easing::Curve curve_ = easing::Curve::Linear;
  float parameter_ = 0;
};

}  // namespace reef
