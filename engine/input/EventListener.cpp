/*
 * Makes listeners and autoreleases them, so one lasts only if something, such as the dispatcher it
 * is registered with, retains it.
 */
#include "input/EventListener.h"

namespace reef {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* listener = new EventListenerTouchOneByOne();
  listener->autorelease();
  return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* listener = new EventListenerKeyboard();
  listener->autorelease();
  return listener;
}

}  // namespace reef
