/*
 * Turns its factors into absolute end scales at the start and leaves the motion to ScaleTo.
 */
#include "actions/ScaleBy.h"

#include "base/Log.h"

namespace reef {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->initWithDuration(duration);
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  action->autorelease();
  return action;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
  if (factorX_ == 0 || factorY_ == 0) {
    REEF_LOG_ERROR("ScaleBy::reverse: a scale factor of 0 cannot be reversed");
    return nullptr;
  }
  return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
  // Must come first: it reads the start scales that the products below use. As the ends are worked
  // out anew, a second run with factor 2 goes from 2 to 4.
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

}  // namespace reef
