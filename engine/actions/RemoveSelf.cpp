/*
 * Takes the target out of its parent in update(), whatever the progress, with the clean-up choice
 * kept from creation.
 */
#include "actions/RemoveSelf.h"

#include "scene/Node.h"

namespace reef {

RemoveSelf* RemoveSelf::create(bool cleanup) {
  auto* action = new RemoveSelf();
  action->cleanup_ = cleanup;
  action->autorelease();
  return action;
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float t) { target_->removeFromParent(cleanup_); }

}  // namespace reef
