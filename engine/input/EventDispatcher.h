// Delivers touches and keys to listeners in priority order: fixed priorities
// below zero (lowest first), then scene-graph listeners from the front-most
// node to the back (the reverse of drawing order in the running scene), then
// fixed priorities above zero. Listeners of paused or stopped nodes are
// skipped. Listeners may be added or removed while an event is dispatched.
#pragma once

#include <vector>

#include "base/Math.h"
#include "input/EventListener.h"

namespace reef {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* node);
  void resumeEventListenersForTarget(Node* node);
  bool hasListenersForTarget(const Node* node) const;

  // A touch at a design-space location. Returns whether a listener took it.
  bool dispatchTouch(TouchPhase phase, int touchId, Vec2 location);
  void dispatchKey(KeyCode code, bool pressed);
  // Cancels every touch in progress (a scene change, the app going away).
  void cancelAllTouches();

 private:
  // With a touch id, listeners of hidden nodes that claimed that touch come last.
  std::vector<EventListener*> orderedListeners(EventListener::Kind kind, int claimedTouchId);
  void compact();

  std::vector<EventListener*> listeners_;  // retained; null marks a removed one
  std::vector<Touch*> touches_;            // touches in progress, retained
  int dispatching_ = 0;
};

}  // namespace reef
