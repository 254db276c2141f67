/*
 * Lays its parts end to end on one time line and drives each with its own progress. create() fixes
 * where a part starts and how long it lasts. update() turns overall progress into time, finishes
 * the parts that have ended, rewinds started ones that lie ahead and then moves the current one. A
 * part is started only when drive() first needs it, so it begins from what the earlier parts did
 * to the node.
 */
#include "actions/Sequence.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace reef {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
  auto* sequence = new Sequence();
  double start = 0;
  for (FiniteTimeAction* action : parts) {
    if (!action) {
      REEF_LOG_ERROR("Sequence::create: a part is null and is left out");
      continue;
    }
    action->retain();
    const bool instant = dynamic_cast<ActionInstant*>(action) != nullptr;
    // A negative duration counts as 0, so the start times never go backwards.
    const double duration = instant ? 0.0 : std::max(0.0f, action->getDuration());
    sequence->parts_.push_back({action, start, duration, instant});
    start += duration;
  }
  sequence->initWithDuration(static_cast<float>(start));
  sequence->autorelease();
  return sequence;
}

Sequence::~Sequence() {
  for (Part& part : parts_) part.action->release();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const Part& part : parts_) copies.push_back(part.action->clone());
  return create(copies);
}

Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    FiniteTimeAction* action = it->action->reverse();
    // One part that cannot be reversed leaves the whole sequence without a reverse.
    if (!action) return nullptr;
    reversed.push_back(action);
  }
  return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (Part& part : parts_) {
    part.started = false;
    part.progress = 0;
  }
}

void Sequence::stop() {
  for (Part& part : parts_) {
    if (part.started) part.action->stop();
    part.started = false;
  }
  ActionInterval::stop();
}

void Sequence::drive(Part& part, float progress) {
  if (part.instant) {
    // An instant part fires once per run, at full progress, and does not fire again if time goes
    // back and returns.
    if (part.started || progress < 1) return;
    part.started = true;
    part.action->startWithTarget(target_);
    part.action->update(1);
    return;
  }
  if (!part.started) {
    part.started = true;
    part.action->startWithTarget(target_);
  } else if (part.progress == progress) {
    return;  // finished parts must not overwrite what later parts did
  }
  part.progress = progress;
  part.action->update(progress);
}

void Sequence::update(float t) {
  const double time = static_cast<double>(t) * duration_;
  const size_t count = parts_.size();
  // The first part that has not ended at `time`; count when all have.
  size_t current = 0;
  // With parts of 1, 0 and 2 s, time 1 has ended the first two and current is 2. kTimeEpsilon
  // absorbs rounding, so that a part is not left just short of its end.
  while (current < count && time + kTimeEpsilon >= parts_[current].start + parts_[current].duration) {
    ++current;
  }
  for (size_t i = 0; i < current; ++i) {
    drive(parts_[i], 1);
    // A part may stop the sequence, as a removal with clean-up does; the remaining parts must then
    // stay untouched.
    if (!target_) return;
  }
  // Eased progress can run backwards. Later parts are rewound from last to first, so the earliest
  // start state is the one that remains.
  for (size_t i = count; i-- > current + 1;) {
    if (parts_[i].started) drive(parts_[i], 0);
    if (!target_) return;
  }
  if (current < count) {
    Part& part = parts_[current];
    const double offset = time - part.start;
    float local = std::abs(offset) <= kTimeEpsilon ? 0.0f : static_cast<float>(offset / part.duration);
    // Only the first part may run before its start (eased progress below 0).
    if (current > 0) local = std::max(0.0f, local);
    drive(part, local);
  } else if (t > 1 && count > 0 && !parts_.back().instant && parts_.back().duration > kTimeEpsilon) {
    // Overshoot past the end (back and elastic easing) carries on in the last part.
    Part& last = parts_.back();
    // With parts of 1 and 2 s, t = 1.1 is time 3.3 and the last part gets 2.3 / 2 = 1.15.
    drive(last, static_cast<float>((time - last.start) / last.duration));
  }
}

}  // namespace reef
