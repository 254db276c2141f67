/*
 * Writes the stored position in update(), whatever the progress and wherever the node was before.
 */
#include "actions/Place.h"

#include "scene/Node.h"

namespace reef {

Place* Place::create(Vec2 position) {
  auto* action = new Place();
  action->position_ = position;
  action->autorelease();
  return action;
}

Place* Place::clone() const { return create(position_); }

void Place::update(float t) { target_->setPosition(position_); }

}  // namespace reef
