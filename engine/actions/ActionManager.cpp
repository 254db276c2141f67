/*
 * Keeps the running actions of each node in one entry per target and steps them by the frame time
 * in update. An entry holds one reference on its node and one on each of its actions, from
 * addAction until removal. Removal goes through removeAt, which only empties the slot; compact
 * later closes the gaps and drops entries left without actions. The depth counter updating_ puts
 * compaction off while a loop walks the entries, so steps may add or remove actions. Paused nodes
 * are also kept in a sorted list, which outlives their entries.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace reef {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetEntry* ActionManager::entryFor(const Node* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? nullptr : const_cast<TargetEntry*>(&it->second);
}

// Here `paused` counts only when the call creates the target's entry; a target that already has
// one keeps its current state. A new entry also starts paused if pauseTarget was called before the
// node had actions.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    REEF_LOG_ERROR("addAction: null action or target");
    return;
  }
  // One action object holds the state of one run; it cannot run twice at once.
  if (action->getTarget()) {
    REEF_LOG_ERROR("addAction: the action is already running");
    return;
  }
  TargetEntry* entry = entryFor(target);
  if (!entry) {
    entry = &targets_[target];
    entry->target = target;
    entry->paused = paused || inPausedTargets(target);
    target->retain();
  }
  action->retain();
  entry->actions.push_back(action);
  action->startWithTarget(target);
}

// The slot is emptied before stop and release, so a lookup made from either no longer finds the
// action. Outside a deferred section compact may erase the entry itself, so callers must not touch
// `entry` or its indices afterwards unless they raised updating_.
void ActionManager::removeAt(TargetEntry& entry, size_t index) {
  Action* action = entry.actions[index];
  if (!action) return;
  entry.actions[index] = nullptr;
  action->stop();
  action->release();
  if (!updating_) compact();
}

void ActionManager::compact() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    auto& actions = it->second.actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (actions.empty()) {
      // The node is read out and its entry erased before the release, which may destroy the node.
      Node* target = it->second.target;
      it = targets_.erase(it);
      target->release();
    } else {
      ++it;
    }
  }
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [key, entry] : targets_) {
    for (size_t i = 0; i < entry.actions.size(); ++i) {
      if (entry.actions[i] == action) {
        // Leaves at once, since compaction may have erased the entry both loops stand on.
        removeAt(entry, i);
        return;
      }
    }
  }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
      removeAt(*entry, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry) return;
  ++updating_;  // defer compaction until the loop is done
  for (size_t i = 0; i < entry->actions.size(); ++i) {
    if (entry->actions[i] && entry->actions[i]->getTag() == tag) removeAt(*entry, i);
  }
  --updating_;
  if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  TargetEntry* entry = entryFor(target);
  if (!entry) return;
  ++updating_;
  for (size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
  --updating_;
  if (!updating_) compact();
}

void ActionManager::removeAllActions() {
  ++updating_;
  for (auto& [key, entry] : targets_) {
    for (size_t i = 0; i < entry.actions.size(); ++i) removeAt(entry, i);
  }
  --updating_;
  if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const TargetEntry* entry = entryFor(target);
  if (!entry) return nullptr;
  for (Action* action : entry->actions) {
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  const TargetEntry* entry = entryFor(target);
  if (!entry) return 0;
  return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                           [](const Action* a) { return a != nullptr; }));
}

void ActionManager::forgetPaused(const Node* target) {
  const auto it = std::lower_bound(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it != pausedTargets_.end() && *it == target) pausedTargets_.erase(it);
}

bool ActionManager::inPausedTargets(const Node* target) const {
  return std::binary_search(pausedTargets_.begin(), pausedTargets_.end(), target);
}

// Inserts at the lower bound to keep the list sorted for the binary searches, and skips a node
// already listed, so one resumeTarget undoes repeated pauses.
void ActionManager::pauseTarget(const Node* target) {
  const auto it = std::lower_bound(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it == pausedTargets_.end() || *it != target) pausedTargets_.insert(it, target);
  if (TargetEntry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
  forgetPaused(target);
  if (TargetEntry* entry = entryFor(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  // The entry's flag wins, as addAction can pause an entry without listing its node.
  if (const TargetEntry* entry = entryFor(target)) return entry->paused;
  return inPausedTargets(target);
}

void ActionManager::forgetTarget(const Node* target) {
  removeAllActionsFromTarget(target);
  forgetPaused(target);
}

void ActionManager::update(float dt) {
  ++updating_;
  // Snapshot the targets: actions may add targets, which wait for the next frame.
  // A nested update (an action stepping the manager) takes its own list.
  std::vector<const Node*> keys = std::move(spareKeys_);
  keys.clear();
  for (const auto& [key, entry] : targets_) keys.push_back(key);
  for (const Node* key : keys) {
    TargetEntry* entry = entryFor(key);
    if (!entry || entry->paused) continue;
    // Fixed before stepping: with 2 actions, one appended by a step lands at index 2 and waits for
    // the next update.
    const size_t count = entry->actions.size();
    for (size_t i = 0; i < count; ++i) {
      entry = entryFor(key);  // the map may have grown
      if (!entry || entry->paused) break;
      Action* action = entry->actions[i];
      if (!action) continue;
      // Keeps the action alive through its own step, which may remove it and drop the manager's
      // reference.
      action->retain();
      action->step(dt);
      entry = entryFor(key);
      // The step may have emptied this slot, so the action is removed only if it still sits there.
      if (entry && i < entry->actions.size() && entry->actions[i] == action && action->isDone()) {
        removeAt(*entry, i);
      }
      action->release();
    }
  }
  --updating_;
  spareKeys_ = std::move(keys);
  if (!updating_) compact();
}

}  // namespace reef
