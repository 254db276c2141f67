#include "actions/Action.h"

#include <algorithm>

namespace reef {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  elapsed_ = 0;
  return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  if (isDone()) {
    update(1);
  } else {
    // A round of a repeat may start with a crumb of time left over from the last one.
    update(elapsed_ <= kTimeEpsilon ? 0.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
  }
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  done_ = true;
  update(1);
}

}  // namespace reef
