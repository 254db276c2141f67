/*
 * Makes its target visible on update, whatever the progress value; its reverse is a Hide action,
 * not a Show.
 */
#include "actions/Show.h"

#include "actions/Hide.h"
#include "scene/Node.h"

namespace reef {

Show* Show::create() {
  auto* action = new Show();
  action->autorelease();
  return action;
}

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float t) { target_->setVisible(true); }

}  // namespace reef
