/*
 * Holds retained listeners in order of registration and, for each event, builds a separate ordered
 * list to call from. For touches, a listener whose onTouchBegan returns true claims that finger
 * id, and only claimers hear its later phases; keys go down the list without claims. Handlers may
 * add or remove listeners, destroy nodes or start another dispatch, so the list, its nodes and the
 * touch are retained while handlers run. Removal leaves null slots in listeners_, which compact
 * drops once the dispatching_ counter is back at zero.
 */
#include "input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "base/Log.h"
#include "input/Event.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace reef {
namespace {

// Visit order of the tree (children below zero, the node, the others); hidden
// subtrees take no input.
void collectInDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
  // Returning before the children leaves the whole subtree out of the map, and orderedListeners
  // treats a node without an entry as unable to take new input.
  if (!node->isVisible()) return;
  const auto& children = node->getChildren();
  size_t i = 0;
  // Relies on the children being sorted by local z-order, since it stops at the first one that is
  // not negative. A node P with children A at -1 and B at 0 gets A = 0, P = 1, B = 2.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collectInDrawOrder(children[i], order);
  order.emplace(node, order.size());
  for (; i < children.size(); ++i) collectInDrawOrder(children[i], order);
}

// Fixed-priority listeners have no node and are passed over. A node with two listeners is listed
// and retained twice, so the caller must release once per entry.
std::vector<Node*> retainNodes(const std::vector<EventListener*>& listeners) {
  std::vector<Node*> nodes;
  for (EventListener* listener : listeners) {
    if (Node* node = listener->getSceneGraphNode()) {
      node->retain();
      nodes.push_back(node);
    }
  }
  return nodes;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  for (EventListener* listener : listeners_) {
    if (listener) listener->release();
  }
  for (Touch* touch : touches_) touch->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  // A listener can be registered once at a time; a second registration would put it in the list
  // twice and have it called twice per event.
  if (!listener || !node || listener->registered_) {
    REEF_LOG_ERROR("addEventListenerWithSceneGraphPriority: null or already registered listener");
    return;
  }
  listener->retain();
  listener->registered_ = true;
  listener->node_ = node;
  // Priority 0 is the mark of a scene-graph listener, which is why the fixed-priority variant
  // refuses that number.
  listener->fixedPriority_ = 0;
  // A listener on a node that is not running starts paused and stays so until
  // resumeEventListenersForTarget is called. The node is not retained here, so its listeners have
  // to be removed before it is destroyed.
  listener->paused_ = !node->isRunning();
  listeners_.push_back(listener);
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
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  for (auto& slot : listeners_) {
    if (slot && slot == listener) {
      // The flag is cleared before the release because a running dispatch may still hold this
      // listener in its ordered list, and it skips entries that are no longer registered.
      slot->registered_ = false;
      slot->node_ = nullptr;
      slot->release();
      slot = nullptr;
    }
  }
  if (!dispatching_) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
  for (auto& slot : listeners_) {
    if (slot && slot->node_ == node) {
      slot->registered_ = false;
      slot->node_ = nullptr;
      slot->release();
      slot = nullptr;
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
    }
  }
  if (!dispatching_) compact();
}

void EventDispatcher::compact() {
  // std::remove keeps the remaining listeners in order of registration, which orderedListeners
  // needs to settle ties.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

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
  // Paused and disabled listeners count as well; only emptied slots are left out.
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [node](const EventListener* l) { return l && l->node_ == node; });
}

// Builds the call order for one kind of listener. The id is -1 when no claim matters; the cast to
// a touch listener below is valid because callers pass an id only together with the TouchOneByOne
// kind.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Kind kind, int claimedTouchId) {
  std::unordered_map<const Node*, size_t> drawOrder;
  if (Scene* scene = Director::instance().getRunningScene()) collectInDrawOrder(scene, drawOrder);

  std::vector<EventListener*> before, graph, hiddenClaimers, after;
  for (EventListener* listener : listeners_) {
    if (!listener || listener->kind_ != kind) continue;
    if (listener->fixedPriority_ < 0) {
      before.push_back(listener);
    } else if (listener->fixedPriority_ > 0) {
      after.push_back(listener);
    } else if (drawOrder.count(listener->node_)) {
      graph.push_back(listener);
    } else if (claimedTouchId >= 0 &&
               static_cast<EventListenerTouchOneByOne*>(listener)->hasClaimed(claimedTouchId)) {
      // A node hidden in mid-touch still hears how its touch ends.
      hiddenClaimers.push_back(listener);
    }
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    return a->fixedPriority_ < b->fixedPriority_;
  };
  // A stable sort keeps listeners of equal priority in the order they were added.
  std::stable_sort(before.begin(), before.end(), byPriority);
  std::stable_sort(after.begin(), after.end(), byPriority);
  // Front-most first; of two listeners on one node, the later one first.
  std::vector<EventListener*> reversedGraph(graph.rbegin(), graph.rend());
  // The list was reversed first so that this stable sort leaves the later listener ahead on a
  // shared node. With a1 and a2 on node 0, b on node 1, added as a1, b, a2, the reversal gives a2,
  // b, a1 and the sort b, a2, a1.
  std::stable_sort(reversedGraph.begin(), reversedGraph.end(),
                   [&](const EventListener* a, const EventListener* b) {
                     return drawOrder.at(a->node_) > drawOrder.at(b->node_);
                   });
  before.insert(before.end(), reversedGraph.begin(), reversedGraph.end());
  before.insert(before.end(), hiddenClaimers.begin(), hiddenClaimers.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

// Runs one phase of one finger through the listeners and returns whether any of them holds a claim
// on it. Began creates the Touch that the later phases look up by id, and Ended or Cancelled drops
// it.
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
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.erase(touchId);
      }
    }
    touch = new Touch(touchId, location);
    // touches_ takes over the reference that comes from new; it is given back when the touch ends.
    touches_.push_back(touch);
  } else {
    // A phase for a finger that is not tracked is ignored, for instance the real end of a touch
    // that cancelAllTouches has already finished.
    if (found == touches_.end()) return false;
    touch = *found;
    touch->moveTo(location);
  }
  // A second reference for this call: a handler that cancels all touches makes a nested dispatch
  // give up the one held by touches_ while this one still uses the touch.
  touch->retain();

  ++dispatching_;
  std::vector<EventListener*> ordered =
      orderedListeners(EventListener::Kind::TouchOneByOne, phase == TouchPhase::Began ? -1 : touchId);
  for (EventListener* listener : ordered) listener->retain();
  // A handler may remove its own node; it must live until the dispatch is over.
  const std::vector<Node*> nodes = retainNodes(ordered);

  bool handled = false;
  Event event(Event::Type::Touch);
  for (EventListener* base : ordered) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
    // Checked just before each call, because an earlier handler in the same dispatch may have
    // removed, disabled or paused this listener. Listeners added meanwhile are not in the list and
    // wait for the next event.
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) continue;
    event.setCurrentTarget(listener->node_);
    bool claimedNow = false;
    if (phase == TouchPhase::Began) {
      if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
        listener->claimed_.insert(touchId);
        claimedNow = true;
      }
    } else if (listener->claimed_.count(touchId)) {
      claimedNow = true;
      if (phase == TouchPhase::Moved) {
        if (listener->onTouchMoved) listener->onTouchMoved(touch, &event);
      } else {
        // The claim goes before the handler runs, so if the handler cancels all touches, the
        // nested dispatch finds no claim and does not tell this listener about the end a second
        // time.
        listener->claimed_.erase(touchId);
        auto& handler = phase == TouchPhase::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
        if (handler) handler(touch, &event);
      }
    }
    handled = handled || claimedNow;
    // A swallowing claimer hides the touch from those behind it in every phase, while
    // stopPropagation ends this dispatch only. A claim made before the stop still stands for later
    // phases.
    if ((claimedNow && listener->swallow_) || event.isStopped()) break;
  }
  // A listener removed or paused mid-touch must not keep a stale claim.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    for (EventListener* listener : listeners_) {
      if (listener && listener->kind_ == EventListener::Kind::TouchOneByOne) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.erase(touchId);
      }
    }
    // A handler may have cancelled all touches, which already let go of this one.
    auto tracked = std::find(touches_.begin(), touches_.end(), touch);
    if (tracked != touches_.end()) {
      touches_.erase(tracked);
      touch->release();
    }
  }
  for (EventListener* listener : ordered) listener->release();
  // These releases can destroy nodes. dispatching_ is still counted up here, so listeners removed
  // in the course of that leave null slots for the compact below.
  for (Node* node : nodes) node->release();
  --dispatching_;
  if (!dispatching_) compact();
  touch->release();
  return handled;
}

void EventDispatcher::cancelAllTouches() {
  // The ids are copied first because each dispatch erases from touches_, and each touch is looked
  // up again since a handler may already have ended it.
  std::vector<int> ids;
  for (Touch* touch : touches_) ids.push_back(touch->getId());
  for (int id : ids) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](Touch* t) { return t->getId() == id; });
    if (it != touches_.end()) dispatchTouch(TouchPhase::Cancelled, id, (*it)->getLocation());
  }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  ++dispatching_;
  // Keys have no claims, so listeners of hidden nodes take no part, not even to hear the release
  // of a key whose press they received.
  std::vector<EventListener*> ordered = orderedListeners(EventListener::Kind::Keyboard, -1);
  for (EventListener* listener : ordered) listener->retain();
  // A handler may remove its own node; it must live until the dispatch is over.
  const std::vector<Node*> nodes = retainNodes(ordered);
  Event event(Event::Type::Keyboard);
  for (EventListener* base : ordered) {
    auto* listener = static_cast<EventListenerKeyboard*>(base);
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) continue;
    event.setCurrentTarget(listener->node_);
    auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (handler) handler(code, &event);
    // Handlers return nothing for keys; stopPropagation is the one way to keep the key from
    // listeners further back.
    if (event.isStopped()) break;
  }
  for (EventListener* listener : ordered) listener->release();
  for (Node* node : nodes) node->release();
  --dispatching_;
  if (!dispatching_) compact();
}

}  // namespace reef
