// Actions change a node over time. The action manager steps every running
// action once per frame; an interval action maps the elapsed time onto
// `update(t)` with t from 0 to 1, an instant action does its work once.
//
// Frame timing: every step adds its frame time, the first one included, and
// an interval action ends on the step at which its elapsed time reaches its
// duration (within kTimeEpsilon), with update(1) exactly. A 1 s action run
// before frame 1 therefore ends on frame 60 at 60 frames per second. Times
// within kTimeEpsilon of a start count as the start (progress 0 exactly).
#pragma once

#include "base/Ref.h"

namespace reef {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // A fresh copy that has not started (and carries no tag).
  virtual Action* clone() const = 0;
  virtual bool isDone() const;
  virtual void startWithTarget(Node* target);
  // Called once when the action finishes or is removed.
  virtual void stop();
  // Advances by `dt` seconds.
  virtual void step(float dt) = 0;
  // Applies progress t (0 to 1; eased progress may leave that range).
  virtual void update(float t) {}

  // The node the action runs on; null before it starts and after it stops.
  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  // The action that undoes this one; null for actions that cannot be reversed.
  virtual FiniteTimeAction* reverse() const { return nullptr; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  // Frame times are floats; 60 frames of 1/60 s must finish a 1 s action.
  static constexpr double kTimeEpsilon = 1e-5;

  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getElapsed() const { return static_cast<float>(elapsed_); }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  bool initWithDuration(float duration);

 private:
  double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 private:
  bool done_ = false;
};

}  // namespace reef
