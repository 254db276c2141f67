#include "actions/Action.h"

#include <algorithm>

namespace reef {
namespace {

// Frame times are floats; 60 frames of 1/60 s must finish a 1 s action.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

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
  const double t = duration_ <= 0 ? 1.0 : std::clamp(elapsed_ / duration_, 0.0, 1.0);
  update(isDone() ? 1.0f : static_cast<float>(t));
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
