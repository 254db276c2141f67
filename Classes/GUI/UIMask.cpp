/*
 * Lays a transparent layer over the window and claims each touch that begins, keeping it from what
 * lies beneath until cols removes the layer.
 */
#include "GUI/UIMask.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

UIMask* UIMask::create(int unused) {
  auto* mask = new UIMask();
  return reef::autoreleasedIfInitialized(mask, mask->init(unused));
}

bool UIMask::init(int) {
  const reef::Size window = reef::Director::instance().getWinSize();
  if (!initWithColor({0, 0, 0, 0}, window.width, window.height)) return false;
  auto* listener = reef::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Swallowing applies only to claimed touches, so this must return true.
  listener->onTouchBegan = [](reef::Touch*, reef::Event*) { return true; };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void UIMask::cols(reef::Ref*) { removeFromParent(true); }
