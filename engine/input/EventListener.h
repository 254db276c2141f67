// Listeners for touches (one at a time: a touch belongs to the listeners that
// claimed it on began) and keys. A listener is registered either with the
// scene-graph priority of a node (front-most node first; paused and resumed
// with the node) or with a fixed priority (negative: before every node,
// positive: after).
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "base/Ref.h"

namespace reef {

class Event;
class Node;
class Touch;

// Key codes; the back key is 6 as on Android's engine glue.
enum class KeyCode : int { None = 0, Back = 6, Menu = 15, Enter = 35, Space = 59 };

class EventListener : public Ref {
 public:
  enum class Kind { TouchOneByOne, Keyboard };
  explicit EventListener(Kind kind) : kind_(kind) {}
  Kind getKind() const { return kind_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Managed by the dispatcher.
  Node* getSceneGraphNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isPaused() const { return paused_; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) { claimed_.reserve(kClaimRoom); }

  // Returning true claims the touch: this listener then receives its moves and end.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

  // A swallowing listener that claims a touch keeps it from the listeners behind it.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  bool hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
  }

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  // Touch ids, a handful at most: room made up front, so claiming allocates nothing.
  static constexpr size_t kClaimRoom = 4;
  std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Kind::Keyboard) {}

  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace reef
