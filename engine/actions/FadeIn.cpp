/*
 * Implements a fade to opacity 255; copies and the reverse are new actions that take over only the
 * duration.
 */
#include "actions/FadeIn.h"

#include "actions/FadeOut.h"

namespace reef {

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  action->initWithOpacity(duration, 255);
  action->autorelease();
  return action;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

}  // namespace reef
