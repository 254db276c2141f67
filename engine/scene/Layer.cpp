/*
 * The current design size is copied once during init, so a later change of design resolution does
 * not resize existing layers.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

namespace reef {

Layer* Layer::create() {
  auto* layer = new Layer();
  return autoreleasedIfInitialized(layer, layer->init());
}

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getWinSize());
  return true;
}

}  // namespace reef
