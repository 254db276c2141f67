/*
 * Splits overall progress into whole rounds and a rest. update() finishes the rounds whose end has
 * passed, restarting the inner action between them, and then gives the open round its own
 * progress. completed_ counts the finished rounds, and innerRunning_ tells whether the inner
 * action still needs a stop().
 */
#include "actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace reef {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    REEF_LOG_ERROR("Repeat::create: the action is null");
    return nullptr;
  }
  auto* repeat = new Repeat();
  action->retain();
  repeat->inner_ = action;
  repeat->times_ = times;
  const bool instant = dynamic_cast<ActionInstant*>(action) != nullptr;
  repeat->initWithDuration(instant ? 0.0f : action->getDuration() * static_cast<float>(times));
  repeat->autorelease();
  return repeat;
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
  FiniteTimeAction* reversed = inner_->reverse();
  return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (completed_ >= times_) return;
  const double round = dynamic_cast<ActionInstant*>(inner_) ? 0.0 : inner_->getDuration();
  const double time = static_cast<double>(t) * duration_;
  unsigned reached = times_;
  if (round > kTimeEpsilon) {
    // With rounds of 0.5 s, time 1.2 reaches 2 rounds and leaves the third at 0.2 / 0.5 = 0.4. The
    // clamp keeps negative time out of the unsigned cast.
    reached = static_cast<unsigned>(
        std::clamp(std::floor((time + kTimeEpsilon) / round), 0.0, static_cast<double>(times_)));
  }
  while (completed_ < reached) {
    inner_->update(1);
    // The round may have stopped this action, for instance by removing the node with clean-up;
    // without a target there is nothing left to restart.
    if (!target_) return;
    inner_->stop();
    innerRunning_ = false;
    if (++completed_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
  if (completed_ < times_) {
    const double offset = time - completed_ * round;
    double local = std::abs(offset) <= kTimeEpsilon ? 0.0 : offset / round;
    // Only the first round may run before its start (eased progress below 0).
    if (completed_ > 0) local = std::max(0.0, local);
    inner_->update(static_cast<float>(local));
  }
}

}  // namespace reef
