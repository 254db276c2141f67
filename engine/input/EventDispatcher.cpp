/*
 * Delivers touches and keys to registered listeners: negative fixed priorities first, then
 * listeners on scene nodes from the front-most back, then positive priorities. The order is cached
 * per listener kind and rebuilt when the scene, the graph revision or the set of listeners
 * changes. Each dispatch walks its own retained copy of that order, so handlers may add, remove or
 * dispatch again while it runs. A touch listener claims a finger by returning true from its began
 * handler, and only claimed touches bring it moves and ends. Removal during a dispatch leaves an
 * empty slot, which the outermost dispatch clears away when it finishes.
 */
#include "input/EventDispatcher.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "input/Event.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace reef {
namespace {

// Tells rebuild to leave a listener out of the group it is collecting, be it for a hidden node or
// for a fixed priority of the other sign.
constexpr size_t kNotShown = SIZE_MAX;

// Shifts priorities to start at zero while keeping their order: the lowest int gives 0, -1 gives
// 2147483647 and 1 gives 2147483649. The subtraction is done in 64 bits because it would overflow
// an int.
size_t priorityRank(int priority) {
  return static_cast<size_t>(static_cast<int64_t>(priority) - std::numeric_limits<int>::min());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// The dispatcher owns one reference to each listener, each live touch and each spare touch. Slots
// emptied by a removal are null.
EventDispatcher::~EventDispatcher() {
  for (EventListener* listener : listeners_) {
    if (listener) listener->release();
  }
  for (Touch* touch : touches_) touch->release();
  for (Touch* touch : spareTouches_) touch->release();
}

// Makes both cached orders stale. Pausing does not need it, because the paused flag is read at
// delivery time.
void EventDispatcher::listenersChanged() { ++listenerRevision_; }

void EventDispatcher::forgetClaim(EventListenerTouchOneByOne* listener, int touchId) {
  auto& claimed = listener->claimed_;
  claimed.erase(std::remove(claimed.begin(), claimed.end(), touchId), claimed.end());
}

// The listener is retained but the node is not, so a node's listeners have to be removed before
// the node is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node || listener->registered_) {
    REEF_LOG_ERROR("addEventListenerWithSceneGraphPriority: null or already registered listener");
    return;
  }
  listener->retain();
  listener->registered_ = true;
  listener->node_ = node;
  // Zero marks a listener as ordered by its node, which is why the fixed-priority variant refuses
  // priority 0.
  listener->fixedPriority_ = 0;
  // A listener on a node that is not running yet stays silent until resumeEventListenersForTarget
  // is called for that node.
  listener->paused_ = !node->isRunning();
  listeners_.push_back(listener);
  listenersChanged();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener || listener->registered_ || priority == 0) {
    REEF_LOG_ERROR("addEventListenerWithFixedPriority: null or registered listener, or priority 0");
    return;
  }
  listener->retain();
  listener->registered_ = true;
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  listener->paused_ = false;
  listeners_.push_back(listener);
  listenersChanged();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  for (auto& slot : listeners_) {
    if (slot && slot == listener) {
      // The fields are cleared before the release, which may free the listener. A running dispatch
      // holds a reference of its own and skips the listener once registered_ is false.
      slot->registered_ = false;
      slot->node_ = nullptr;
      slot->release();
      slot = nullptr;
      listenersChanged();
    }
  }
  // Inside a dispatch the null slot stays until the outermost one ends, so code that walks
  // listeners_ has to test for null.
  if (!dispatching_) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  for (auto& slot : listeners_) {
    if (slot && slot->node_ == node) {
      slot->registered_ = false;
      slot->node_ = nullptr;
      slot->release();
      slot = nullptr;
      listenersChanged();
    }
  }
  if (!dispatching_) compact();
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& slot : listeners_) {
    if (slot) {
      slot->registered_ = false;
      slot->node_ = nullptr;
      slot->release();
      slot = nullptr;
      listenersChanged();
    }
  }
  if (!dispatching_) compact();
}

// Keeps the remaining listeners in registration order, which decides ties in rebuild. The cached
// orders hold pointers, not positions, and so stay valid.
void EventDispatcher::compact() {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

// Takes effect at once, even for a dispatch under way, since the flag is tested just before each
// listener is called.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
  for (EventListener* listener : listeners_) {
    if (listener && listener->node_ == node) listener->paused_ = true;
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
  for (EventListener* listener : listeners_) {
    if (listener && listener->node_ == node) listener->paused_ = false;
  }
}

bool EventDispatcher::hasListenersForTarget(const Node* node) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [node](const EventListener* l) { return l && l->node_ == node; });
}

// Visit order of the tree (children below zero, the node, the others); hidden
// subtrees take no input.
void EventDispatcher::collectInDrawOrder(Node* node) {
  if (!node->isVisible()) return;
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by local z order. With children at -1, 0 and 2, the first
  // gets position 0, the node itself 1 and the others 2 and 3; a higher position is further in
  // front.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(children[i]);
  drawOrder_.emplace_back(node, drawOrder_.size());
  for (; i < children.size(); ++i) collectInDrawOrder(children[i]);
}

// A binary search by node address, so it works only after rebuild has sorted drawOrder_.
size_t EventDispatcher::drawOrderOf(const Node* node) const {
  const auto it = std::lower_bound(drawOrder_.begin(), drawOrder_.end(), node,
                                   [](const auto& entry, const Node* key) { return entry.first < key; });
  return it != drawOrder_.end() && it->first == node ? it->second : kNotShown;
}

// Returns the cached order while the graph revision, the listener revision and the running scene
// all match those it was built for. The reference is to a shared slot that a nested dispatch may
// rebuild, so callers copy what they need before running handlers.
const EventDispatcher::Order& EventDispatcher::currentOrder(EventListener::Kind kind) {
  Order& order = orders_[kind == EventListener::Kind::TouchOneByOne ? 0 : 1];
  const Scene* scene = Director::instance().getRunningScene();
  if (!order.valid || order.graphRevision != Node::graphRevision() ||
      order.listenerRevision != listenerRevision_ || order.scene != scene)
    rebuild(order, kind);
  return order;
}

// Sorting by (rank, registration) gives the stable order without the buffer
// stable_sort allocates; the lists keep their room from one rebuild to the next.
void EventDispatcher::rebuild(Order& order, EventListener::Kind kind) {
  Scene* scene = Director::instance().getRunningScene();
  drawOrder_.clear();
  // Without a running scene the list stays empty, and every listener bound to a node ends up in
  // `hidden`.
  if (scene) collectInDrawOrder(scene);
  // Sorts the pairs by node address for the lookups in drawOrderOf; the position travels along as
  // the second member.
  std::sort(drawOrder_.begin(), drawOrder_.end());
  order.front.clear();
  order.hidden.clear();
  order.back.clear();

  const auto ascending = [](const Ranked& a, const Ranked& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.arrival < b.arrival;
  };
  // Collects the listeners for which `wanted` gives a rank, sorts them and appends them to `into`.
  // As it appends, the order of the calls below is the order of delivery.
  const auto take = [&](auto wanted, std::vector<EventListener*>& into, bool frontMostFirst) {
    ranked_.clear();
    for (size_t i = 0; i < listeners_.size(); ++i) {
      EventListener* listener = listeners_[i];
      if (!listener || listener->kind_ != kind) continue;
      const size_t rank = wanted(listener);
      if (rank != kNotShown) ranked_.push_back({rank, i, listener});
    }
    if (frontMostFirst) {
      // Front-most first; of two listeners on one node, the later one first.
      std::sort(ranked_.begin(), ranked_.end(),
                [&](const Ranked& a, const Ranked& b) { return ascending(b, a); });
    } else {
      std::sort(ranked_.begin(), ranked_.end(), ascending);
    }
    for (const Ranked& entry : ranked_) into.push_back(entry.listener);
  };
  // Lower numbers come first: -10 is called before -1, and both before any listener on a node.
  take(
      [](const EventListener* l) {
        return l->fixedPriority_ < 0 ? priorityRank(l->fixedPriority_) : kNotShown;
      },
      order.front, false);
  take([this](const EventListener* l) { return l->fixedPriority_ == 0 ? drawOrderOf(l->node_) : kNotShown; },
       order.front, true);
  // These normally get nothing; beginDelivery picks from them only the ones that have already
  // claimed the touch.
  for (EventListener* listener : listeners_) {
    if (listener && listener->kind_ == kind && listener->fixedPriority_ == 0 &&
        drawOrderOf(listener->node_) == kNotShown)
      order.hidden.push_back(listener);
  }
  take(
      [](const EventListener* l) {
        return l->fixedPriority_ > 0 ? priorityRank(l->fixedPriority_) : kNotShown;
      },
      order.back, false);

  order.graphRevision = Node::graphRevision();
  order.listenerRevision = listenerRevision_;
  order.scene = scene;
  order.valid = true;
}

// Callers must have raised dispatching_ already, since it selects the list to use. Every nesting
// level has its own, so a dispatch started by a handler does not overwrite the one being walked,
// and the unique_ptr keeps the outer reference valid when the vector grows.
EventDispatcher::Delivery& EventDispatcher::beginDelivery(EventListener::Kind kind, int claimedTouchId) {
  const Order& order = currentOrder(kind);
  const size_t depth = static_cast<size_t>(dispatching_ - 1);
  while (deliveries_.size() <= depth) deliveries_.push_back(std::make_unique<Delivery>());
  Delivery& delivery = *deliveries_[depth];
  delivery.listeners.clear();
  delivery.nodes.clear();
  delivery.listeners.insert(delivery.listeners.end(), order.front.begin(), order.front.end());
  if (claimedTouchId >= 0) {
    // A node hidden in mid-touch still hears how its touch ends.
    for (EventListener* listener : order.hidden) {
      if (static_cast<EventListenerTouchOneByOne*>(listener)->hasClaimed(claimedTouchId))
        delivery.listeners.push_back(listener);
    }
  }
  delivery.listeners.insert(delivery.listeners.end(), order.back.begin(), order.back.end());
  // A handler may remove its listener or its node; both live until the dispatch is over.
  for (EventListener* listener : delivery.listeners) {
    listener->retain();
    if (Node* node = listener->getSceneGraphNode()) {
      node->retain();
      delivery.nodes.push_back(node);
    }
  }
  return delivery;
}

// Releases the nodes from the saved list and not through the listeners, whose node_ may have been
// cleared by a removal meanwhile.
void EventDispatcher::endDelivery(Delivery& delivery) {
  for (EventListener* listener : delivery.listeners) listener->release();
  for (Node* node : delivery.nodes) node->release();
  delivery.listeners.clear();
  delivery.nodes.clear();
}

// Either way the touch carries one reference, which then belongs to touches_.
Touch* EventDispatcher::newTouch(int id, Vec2 location) {
  if (spareTouches_.empty()) return new Touch(id, location);
  Touch* touch = spareTouches_.back();
  spareTouches_.pop_back();
  touch->restart(id, location);
  return touch;
}

void EventDispatcher::letGo(Touch* touch) {
  // A count of one means that only the dispatcher's reference is left, so the object can be
  // reused. If a handler kept the touch, a restart would change it under that handler.
  if (touch->referenceCount() == 1) {
    spareTouches_.push_back(touch);
  } else {
    touch->release();  // a handler keeps it
  }
}

// Returns whether at least one listener claimed the touch or, for later phases, already held it.
bool EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location) {
  auto found =
      std::find_if(touches_.begin(), touches_.end(), [touchId](Touch* t) { return t->getId() == touchId; });
  Touch* touch = nullptr;
  if (phase == TouchPhase::Began) {
    if (found != touches_.end()) {
      // A began without an end for the same finger: end the stale one first.
      dispatchTouch(TouchPhase::Cancelled, touchId, (*found)->getLocation());
    }
    // A new touch: claims left on this finger id (a listener removed and added
    // again while the finger was down) must not carry over to it.
    for (EventListener* listener : listeners_) {
      if (listener && listener->kind_ == EventListener::Kind::TouchOneByOne) {
        forgetClaim(static_cast<EventListenerTouchOneByOne*>(listener), touchId);
      }
    }
    touch = newTouch(touchId, location);
    touches_.push_back(touch);
  } else {
    // A move or an end for a finger that is not tracked, for instance after cancelAllTouches, is
    // ignored.
    if (found == touches_.end()) return false;
    touch = *found;
    touch->moveTo(location);
  }
  // Held for the length of this call, because a handler may cancel all touches and so drop the
  // reference of touches_.
  touch->retain();

  ++dispatching_;
  // A new touch passes -1: nobody has claimed it yet, so listeners on hidden nodes are left out.
  Delivery& delivery =
      beginDelivery(EventListener::Kind::TouchOneByOne, phase == TouchPhase::Began ? -1 : touchId);

  bool handled = false, ended = false;
  Event event(Event::Type::Touch);
  for (EventListener* base : delivery.listeners) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
    // Tested for each listener in turn, because a handler called earlier in this loop may have
    // removed, disabled or paused it.
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) continue;
    event.setCurrentTarget(listener->node_);
    bool claimedNow = false;
    if (phase == TouchPhase::Began) {
      if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
        if (!listener->hasClaimed(touchId)) listener->claimed_.push_back(touchId);
        claimedNow = true;
      }
    } else if (listener->hasClaimed(touchId)) {
      claimedNow = true;
      if (phase == TouchPhase::Moved) {
        if (listener->onTouchMoved) listener->onTouchMoved(touch, &event);
      } else {
        // Dropped before the handler runs, so that a handler which cancels all touches does not
        // get a second end for the same one.
        forgetClaim(listener, touchId);
        auto& handler = phase == TouchPhase::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
        if (handler) handler(touch, &event);
      }
    }
    handled = handled || claimedNow;
    // A swallowing listener that holds the touch ends the round. If A claims without swallowing, B
    // behind it swallows and C is behind B, then C never sees the touch begin, while A and B both
    // get its moves.
    if ((claimedNow && listener->swallow_) || event.isStopped()) break;
  }
  // A listener removed or paused mid-touch must not keep a stale claim.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    for (EventListener* listener : listeners_) {
      if (listener && listener->kind_ == EventListener::Kind::TouchOneByOne) {
        forgetClaim(static_cast<EventListenerTouchOneByOne*>(listener), touchId);
      }
    }
    // A handler may have cancelled all touches, which already let go of this one.
    auto tracked = std::find(touches_.begin(), touches_.end(), touch);
    // Only the call that takes the touch out of the list sets `ended`, so letGo runs once even
    // when a nested cancel got there first.
    if (tracked != touches_.end()) {
      touches_.erase(tracked);
      ended = true;
    }
  }
  // Runs while dispatching_ is still raised: the releases may destroy nodes or listeners, and
  // removals made from there then only empty their slots.
  endDelivery(delivery);
  --dispatching_;
  if (!dispatching_) compact();
  // This call's own reference must go before letGo, which would otherwise count it as a handler's
  // and never reuse the touch.
  touch->release();
  if (ended) letGo(touch);
  return handled;
}

void EventDispatcher::cancelAllTouches() {
  // Each cancel ends its touch; the bound keeps a handler that starts new ones from looping.
  for (size_t left = touches_.size(); left > 0 && !touches_.empty(); --left) {
    // The dispatch takes the touch out of the list, so the next round finds another one at the
    // front.
    Touch* touch = touches_.front();
    dispatchTouch(TouchPhase::Cancelled, touch->getId(), touch->getLocation());
  }
}

// Keys have no claims: each active listener in the order hears both press and release until one
// stops the event, and listeners on hidden nodes hear neither.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  ++dispatching_;
  Delivery& delivery = beginDelivery(EventListener::Kind::Keyboard, -1);
  Event event(Event::Type::Keyboard);
  for (EventListener* base : delivery.listeners) {
    auto* listener = static_cast<EventListenerKeyboard*>(base);
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) continue;
    event.setCurrentTarget(listener->node_);
    auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (handler) handler(code, &event);
    if (event.isStopped()) break;
  }
  endDelivery(delivery);
  --dispatching_;
  if (!dispatching_) compact();
}

}  // namespace reef
