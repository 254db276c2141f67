/*
 * Inverts the target's current visibility on each update call, so a second call would undo the
 * first; its reverse is simply another toggle.
 */
#include "actions/ToggleVisibility.h"

#include "scene/Node.h"

namespace reef {

ToggleVisibility* ToggleVisibility::create() {
  auto* action = new ToggleVisibility();
  action->autorelease();
  return action;
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

void ToggleVisibility::update(float t) { target_->setVisible(!target_->isVisible()); }

}  // namespace reef
