/*
 * Reads the node's opacity when it starts and blends from there to the value fixed at creation.
 */
#include "actions/FadeTo.h"

#include "actions/Interpolate.h"
#include "scene/Node.h"

namespace reef {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo();
  action->initWithOpacity(duration, opacity);
  action->autorelease();
  return action;
}

void FadeTo::initWithOpacity(float duration, uint8_t opacity) {
  initWithDuration(duration);
  end_ = opacity;
}

FadeTo* FadeTo::clone() const { return create(duration_, static_cast<uint8_t>(end_)); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

// Rounded and clamped: from 255 to 0, t = 0.5 gives 128, and an overshoot to t = 1.1 gives 0, not
// -25.5.
void FadeTo::update(float t) { target_->setOpacity(toChannel(interpolate(start_, end_, t))); }

}  // namespace reef
