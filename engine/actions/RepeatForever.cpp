/*
 * Drives one inner action round after round, restarting it on the same target as soon as it is
 * done. It has no duration of its own, so it works through step() instead of update().
 */
#include "actions/RepeatForever.h"

#include <algorithm>

#include "base/Log.h"

namespace reef {

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (!action) {
    REEF_LOG_ERROR("RepeatForever::create: the action is null");
    return nullptr;
  }
  auto* repeat = new RepeatForever();
  action->retain();
  repeat->inner_ = action;
  repeat->autorelease();
  return repeat;
}

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
  ActionInterval* reversed = inner_->reverse();
  return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (target_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  inner_->step(dt);
  // A long frame may end several rounds.
  while (target_ && inner_->isDone()) {
    // Taken before the restart, while the old round's time is still there: 1.25 s spent in a 0.5 s
    // round leaves 0.75 s, enough for another round and half of a third.
    const float leftover = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // A round this short is done at once, so going on would never leave the loop.
    if (inner_->getDuration() <= ActionInterval::kTimeEpsilon) break;
    inner_->step(std::max(0.0f, leftover));
  }
}

}  // namespace reef
