/*
 * Fixes a signed turn when it starts and adds a share of it on each update.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "scene/Node.h"

namespace reef {

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  action->initWithDuration(duration);
  action->angle_ = degrees;
  action->autorelease();
  return action;
}

RotateTo* RotateTo::clone() const { return create(duration_, angle_); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // The turn in (-180, 180]: the same orientation is reached the short way.
  delta_ = std::fmod(angle_ - start_, 360.0f);
  if (delta_ > 180) delta_ -= 360;
  // From 350 to 10 degrees the remainder is -340, which becomes a turn of +20.
  if (delta_ <= -180) delta_ += 360;
}

// The sum may end a full turn away, 370 in that case, so the last step sets the angle itself.
void RotateTo::update(float t) { target_->setRotation(t == 1 ? angle_ : start_ + delta_ * t); }

}  // namespace reef
