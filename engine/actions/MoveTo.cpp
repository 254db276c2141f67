/*
 * Blends from the position found at the start to the fixed end. Each update writes the whole
 * position, so moves made by others in between are overwritten.
 */
#include "actions/MoveTo.h"

#include "actions/Interpolate.h"
#include "scene/Node.h"

namespace reef {

MoveTo* MoveTo::create(float duration, Vec2 position) {
  auto* action = new MoveTo();
  action->initWithDuration(duration);
  action->end_ = position;
  action->autorelease();
  return action;
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(interpolate(start_, end_, t)); }

}  // namespace reef
