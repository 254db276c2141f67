/*
 * Blends each axis on its own from the scale found at the start to an end scale. Subclasses share
 * the start and end fields and may set the ends later, in startWithTarget().
 */
#include "actions/ScaleTo.h"

#include "actions/Interpolate.h"
#include "scene/Node.h"

namespace reef {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  action->initWithScale(duration, scaleX, scaleY);
  action->autorelease();
  return action;
}

void ScaleTo::initWithScale(float duration, float scaleX, float scaleY) {
  initWithDuration(duration);
  endX_ = scaleX;
  endY_ = scaleY;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  // Progress past 1 is not clamped: from 1 to 3, t = 1.1 gives 3.2.
  target_->setScale(interpolate(startX_, endX_, t), interpolate(startY_, endY_, t));
}

}  // namespace reef
