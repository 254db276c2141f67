// Runs actions on their targets, one step per frame. A target is retained
// while it has actions. Actions may add or remove actions (on any target)
// while they run; an action added during an update takes its first step in
// the next one. A paused target keeps its actions waiting, including actions
// added while it is paused.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace reef {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();

  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  void removeAllActionsByTag(int tag, const Node* target);
  void removeAllActionsFromTarget(const Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;
  // A node being destroyed: drops its actions and its pause state.
  void forgetTarget(const Node* target);

  void update(float dt);

 private:
  struct TargetEntry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // null marks a removed action
    bool paused = false;
  };
  TargetEntry* entryFor(const Node* target) const;
  void removeAt(TargetEntry& entry, size_t index);
  void compact();

  std::map<const Node*, TargetEntry> targets_;
  // Sorted; a vector keeps its room, so pausing a node that leaves the scene allocates nothing.
  std::vector<const Node*> pausedTargets_;
  bool inPausedTargets(const Node* target) const;
  void forgetPaused(const Node* target);
  int updating_ = 0;
  std::vector<const Node*> spareKeys_;  // the update's target list, kept for its capacity
};

}  // namespace reef
