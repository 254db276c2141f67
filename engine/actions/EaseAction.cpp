/*
 * Puts an easing curve between the caller and an inner action: update() bends the progress and the
 * inner action does the work. The wrapper takes over the inner duration and forwards start and
 * stop, so both run on the same target. clone() and reverse() wrap a fresh inner action, not the
 * one held here.
 */
#include "actions/EaseAction.h"

#include "base/Log.h"

namespace reef {

EaseAction* EaseAction::create(ActionInterval* action, easing::Curve curve) {
  return create(action, curve, easing::defaultParameter(curve));
}

EaseAction* EaseAction::create(ActionInterval* action, easing::Curve curve, float parameter) {
  if (!action) {
    REEF_LOG_ERROR("EaseAction::create: the action is null");
    return nullptr;
  }
  auto* ease = new EaseAction();
  // Balanced by the release in the destructor.
  action->retain();
  ease->inner_ = action;
  ease->curve_ = curve;
  ease->parameter_ = parameter;
  ease->initWithDuration(action->getDuration());
  ease->autorelease();
  return ease;
}

EaseAction::~EaseAction() { inner_->release(); }

EaseAction* EaseAction::clone() const { return create(inner_->clone(), curve_, parameter_); }

EaseAction* EaseAction::reverse() const {
  ActionInterval* reversed = inner_->reverse();
  // An inner action without a reverse leaves the eased one without a reverse too.
  return reversed ? create(reversed, easing::reversed(curve_), parameter_) : nullptr;
}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseAction::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

void EaseAction::update(float t) { inner_->update(easing::evaluate(curve_, t, parameter_)); }

}  // namespace reef
