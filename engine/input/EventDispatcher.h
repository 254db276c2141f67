// Delivers touches and keys to listeners in priority order: fixed priorities
// below zero (lowest first), then scene-graph listeners from the front-most
// node to the back (the reverse of drawing order in the running scene), then
// fixed priorities above zero. Listeners of paused or stopped nodes are
// skipped. Listeners may be added or removed while an event is dispatched.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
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
  // The listeners of one kind in delivery order, kept until the node trees,
  // the running scene or the listeners change.
  struct Order {
    uint64_t graphRevision = 0, listenerRevision = 0;
    const void* scene = nullptr;
    bool valid = false;
    std::vector<EventListener*> front;   // negative priorities, then nodes front-most first
    std::vector<EventListener*> hidden;  // nodes not shown, in registration order
    std::vector<EventListener*> back;    // positive priorities
  };
  // What one dispatch (events may nest) delivers to, retained while it runs.
  struct Delivery {
    std::vector<EventListener*> listeners;
    std::vector<Node*> nodes;
  };
  const Order& currentOrder(EventListener::Kind kind);
  void rebuild(Order& order, EventListener::Kind kind);
  // With a touch id, listeners of hidden nodes that claimed that touch come
  // after the shown ones. Retains listeners and nodes; release() lets go.
  Delivery& beginDelivery(EventListener::Kind kind, int claimedTouchId);
  void endDelivery(Delivery& delivery);
  void collectInDrawOrder(Node* node);
  size_t drawOrderOf(const Node* node) const;  // SIZE_MAX when not shown
  Touch* newTouch(int id, Vec2 location);
  void letGo(Touch* touch);
  void listenersChanged();
  static void forgetClaim(EventListenerTouchOneByOne* listener, int touchId);
  void compact();

  std::vector<EventListener*> listeners_;  // retained; null marks a removed one
  std::vector<Touch*> touches_;            // touches in progress, retained
  std::vector<Touch*> spareTouches_;       // ended touches nothing else held
  int dispatching_ = 0;
  uint64_t listenerRevision_ = 1;
  Order orders_[2];
  std::vector<std::pair<const Node*, size_t>> drawOrder_;  // by node, while rebuilding
  struct Ranked {
    size_t rank, arrival;
    EventListener* listener;
  };
  std::vector<Ranked> ranked_;
  std::vector<std::unique_ptr<Delivery>> deliveries_;  // one per nesting depth
};

}  // namespace reef
