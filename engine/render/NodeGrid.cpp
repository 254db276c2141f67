/*
 * Encloses the drawing of a subtree between a grid's beforeDraw and afterDraw, and steps a ripple
 * from the node's own update until it reports that it is done.
 */
#include "render/NodeGrid.h"

#include "render/Renderer.h"
#include "scene/Director.h"

namespace reef {

NodeGrid* NodeGrid::create() {
  auto* node = new NodeGrid();
  return autoreleasedIfInitialized(node, node->init());
}

void NodeGrid::setGrid(Grid3D* grid) {
  grid_ = RefPtr<Grid3D>(grid);
  if (!grid) stopRipple();
}

Size NodeGrid::getGridArea() const {
  // Both sides must be positive, so an area of 100x0 counts as unset.
  return gridArea_.width > 0 && gridArea_.height > 0 ? gridArea_ : Director::instance().getWinSize();
}

void NodeGrid::runRipple(Ripple3D* ripple) {
  if (!ripple) return;
  ripple_ = RefPtr<Ripple3D>(ripple);
  ripple_->startWithTarget(this);
  scheduleUpdate();
}

void NodeGrid::stopRipple() {
  // Returning here leaves the update schedule alone when no ripple is held.
  if (!ripple_) return;
  ripple_.reset();
  unscheduleUpdate();
}

void NodeGrid::update(float dt) {
  if (!ripple_) return;
  ripple_->step(dt);
  if (ripple_->isDone()) stopRipple();
}

void NodeGrid::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (!grid_) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The children have to be queued between these two calls for the grid to enclose them.
  grid_->beforeDraw(renderer);
  Node::visit(renderer, parentTransform, parentFlags);
  grid_->afterDraw(renderer);
}

}  // namespace reef
