/*
 * Drives several finite actions from a single progress value. Creation retains the parts and takes
 * the longest duration as the spawn's own; starting begins the interval parts at once, while
 * instant parts wait for the first update. Each update turns the progress into seconds and then
 * into a progress for each part, because the parts may differ in length.
 */
#include "actions/Spawn.h"

#include <algorithm>
#include <cmath>

#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/Log.h"

namespace reef {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
  auto* spawn = new Spawn();
  double longest = 0;
  for (FiniteTimeAction* action : parts) {
    if (!action) {
      REEF_LOG_ERROR("Spawn::create: a part is null and is left out");
      continue;
    }
    action->retain();
    const bool instant = dynamic_cast<ActionInstant*>(action) != nullptr;
    const double duration = instant ? 0.0 : std::max(0.0f, action->getDuration());
    spawn->parts_.push_back({action, duration, instant});
    longest = std::max(longest, duration);
  }
  spawn->initWithDuration(static_cast<float>(longest));
  spawn->autorelease();
  return spawn;
}

Spawn::~Spawn() {
  for (Part& part : parts_) part.action->release();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const Part& part : parts_) copies.push_back(part.action->clone());
  return create(copies);
}

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (const Part& part : parts_) {
    FiniteTimeAction* action = part.action->reverse();
    if (!action) return nullptr;
    const double wait = duration_ - part.duration;
    // In a 3 s spawn, a 1 s part gets a 2 s delay in front of its reversed form.
    if (wait > kTimeEpsilon) action = Sequence::create(DelayTime::create(static_cast<float>(wait)), action);
    reversed.push_back(action);
  }
  return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (Part& part : parts_) {
    // An instant part keeps started false until update runs it; the same flag then prevents a
    // second run.
    part.started = !part.instant;
    part.updated = false;
    if (part.started) part.action->startWithTarget(target);
  }
}

void Spawn::stop() {
  for (Part& part : parts_) {
    if (part.started) part.action->stop();
    part.started = false;
  }
  ActionInterval::stop();
}

void Spawn::update(float t) {
  const double time = static_cast<double>(t) * duration_;
  for (Part& part : parts_) {
    if (part.instant) {
      if (part.started) continue;
      part.started = true;
      part.action->startWithTarget(target_);
      part.action->update(1);
    } else {
      float progress = 1;
      // Close to its end a part gets exactly 1 instead of a rounded quotient; a part without
      // duration also gets 1, which avoids dividing by zero.
      if (part.duration > kTimeEpsilon && std::abs(time - part.duration) > kTimeEpsilon) {
        progress = static_cast<float>(time / part.duration);
      }
      // Only the longest parts follow eased progress beyond the end.
      if (part.duration + kTimeEpsilon < duration_) progress = std::min(progress, 1.0f);
      if (part.updated && part.progress == progress) continue;
      part.updated = true;
      part.progress = progress;
      part.action->update(progress);
    }
    // A part's update can leave the target null, and the remaining parts must not run then.
    if (!target_) return;
  }
}

}  // namespace reef
