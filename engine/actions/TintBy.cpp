/*
 * Adds signed offsets, scaled by progress, to the colour the node had when the action started.
 * Each update computes from that stored colour and not from the current one, so rounding does not
 * build up over the frames.
 */
#include "actions/TintBy.h"

#include "actions/Interpolate.h"
#include "scene/Node.h"

namespace reef {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  auto* action = new TintBy();
  action->initWithDuration(duration);
  action->deltaR_ = deltaRed;
  action->deltaG_ = deltaGreen;
  action->deltaB_ = deltaBlue;
  action->autorelease();
  return action;
}

TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }

TintBy* TintBy::reverse() const {
  return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintBy::update(float t) {
  // A red of 200 with a delta of 100 gives 250 at t = 0.5; at t = 1 the sum of 300 is limited to
  // 255.
  target_->setColor({toChannel(start_.r + deltaR_ * t), toChannel(start_.g + deltaG_ * t),
                     toChannel(start_.b + deltaB_ * t)});
}

}  // namespace reef
