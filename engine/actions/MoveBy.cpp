/*
 * Sets the node to a moving start plus a share of the offset.
 */
#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace reef {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
  auto* action = new MoveBy();
  action->initWithDuration(duration);
  action->delta_ = delta;
  action->autorelease();
  return action;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  // Any move made since the last update shifts the start: with start 0 and delta 10, an outside
  // move of 3 makes t = 0.5 give 8.
  start_ += target_->getPosition() - previous_;
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

}  // namespace reef
