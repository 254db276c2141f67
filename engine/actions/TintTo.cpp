/*
 * Blends each colour channel from the value the node has at the start to a fixed end value. A
 * clone takes over only the duration and end colour, and reads its own start colour when it is
 * started.
 */
#include "actions/TintTo.h"

#include "actions/Interpolate.h"
#include "scene/Node.h"

namespace reef {

TintTo* TintTo::create(float duration, Color3B color) {
  auto* action = new TintTo();
  action->initWithDuration(duration);
  action->end_ = color;
  action->autorelease();
  return action;
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  target_->setColor({toChannel(interpolate(start_.r, end_.r, t)), toChannel(interpolate(start_.g, end_.g, t)),
                     toChannel(interpolate(start_.b, end_.b, t))});
}

}  // namespace reef
