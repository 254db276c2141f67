/*
 * Implements a fade to opacity 0; its reverse fades to 255 even when the node started half
 * transparent.
 */
#include "actions/FadeOut.h"

#include "actions/FadeIn.h"

namespace reef {

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  action->initWithOpacity(duration, 0);
  action->autorelease();
  return action;
}

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace reef
