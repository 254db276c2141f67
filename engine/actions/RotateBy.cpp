/*
 * Adds a growing share of the angle to the rotation read at the start. The angle is not wrapped,
 * so 720 degrees makes two full turns.
 */
#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace reef {

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->initWithDuration(duration);
  action->delta_ = degrees;
  action->autorelease();
  return action;
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

}  // namespace reef
