/*
 * Ignoring the anchor for position puts the scene's bottom-left corner at its position, while
 * scaling and rotation start from there too.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace reef {

Scene* Scene::create() {
  auto* scene = new Scene();
  return autoreleasedIfInitialized(scene, scene->init());
}

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::instance().getWinSize());
  return true;
}

}  // namespace reef
