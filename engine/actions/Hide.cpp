/*
 * Makes the node invisible in update() and gives Show as its reverse, whatever the visibility was
 * before.
 */
#include "actions/Hide.h"

#include "actions/Show.h"
#include "scene/Node.h"

namespace reef {

Hide* Hide::create() {
  auto* action = new Hide();
  action->autorelease();
  return action;
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float t) { target_->setVisible(false); }

}  // namespace reef
