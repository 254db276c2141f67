/*
 * Exercises control over actions that are already running: lookup and stopping by tag, pausing,
 * removal of the node, and changes made from inside another action's callback. The tests start
 * actions on nodes and advance time with frames(), which runs the updates and then drains the
 * autorelease pool, so a node nobody holds is gone after a frame and not at the moment it is
 * removed. At 60 frames per second, 1 s is 60 steps, and many checks look at the frame just before
 * an action ends and then at the frame that ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionFixture.h"
#include "actions/ActionManager.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Ref.h"

namespace actions_test {
namespace {

using reef::CallFunc;
using reef::DelayTime;
using reef::Node;
using reef::Sequence;
using reef::Vec2;

// Counts its destruction, to check who keeps a node alive.
struct TrackedNode : Node {
  // The pool owns the reference that new created, so the node has to be added to a parent or
  // retained before the next frames() call, or it is destroyed when that frame ends.
  static TrackedNode* make(bool* destroyed) {
    auto* node = new TrackedNode();
    node->destroyed = destroyed;
    node->autorelease();
    return node;
  }
  // Writes through the pointer without a null check: it has to be set right after construction,
  // and the bool has to outlive the node. The tests pass a local, so the node must die before the
  // test body returns.
  ~TrackedNode() override { *destroyed = true; }
  bool* destroyed = nullptr;
};

class ActionControlTest : public ActionFixture {};

TEST_F(ActionControlTest, TagsFindAndStopActions) {
  reef::Action* move = reef::MoveBy::create(1, {60, 0});
  move->setTag(7);
  reef::Action* spin = reef::RotateBy::create(1, 60);
  spin->setTag(8);
  node->runAction(move);
  node->runAction(spin);
  EXPECT_EQ(node->getActionByTag(7), move);
  EXPECT_EQ(node->getActionByTag(8), spin);
  EXPECT_EQ(node->getActionByTag(9), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  frames(30);
  // Thirty of the move's 60 steps are done here, so x stays at 60 * 30 / 60 = 30 while the
  // untouched spin goes on to its full 60 degrees.
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  EXPECT_EQ(node->getRotation(), 60);
  // A finished action is gone from the lookup.
  EXPECT_EQ(node->getActionByTag(8), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionControlTest, IsDoneTurnsTrueOnTheLastFrame) {
  // The RefPtr keeps the action alive after it finishes and is dropped from the node, so isDone()
  // and getTarget() can still be asked. 0.5 s is 30 frames, hence not done after 29.
  reef::RefPtr<reef::Action> move = reef::MoveTo::create(0.5f, {1, 1});
  node->runAction(move.get());
  frames(29);
  EXPECT_FALSE(move->isDone());
  EXPECT_EQ(move->getTarget(), node);
  frames(1);
  EXPECT_TRUE(move->isDone());
  EXPECT_EQ(move->getTarget(), nullptr);
}

TEST_F(ActionControlTest, AnActionTakesItsFirstStepInTheNextActionUpdate) {
  // From a scheduled callback of frame 1: the same frame's action update.
  Node* scheduled = Node::create();
  scene->addChild(scheduled);
  scheduled->scheduleOnce(
      [scheduled](float) {
        scheduled->runAction(reef::MoveTo::create(1, {1, 0}));
      },
      0, "start");
  // From a call at the end of frame 60: frame 61 is its first step.
  node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([this] {
                                     node->runAction(reef::MoveTo::create(1, {1, 0}));
                                   })));
  frames(59);
  EXPECT_LT(scheduled->getPositionX(), 1);
  frames(1);
  EXPECT_EQ(scheduled->getPositionX(), 1);
  // The second move takes its first step in frame 61, so after frame 119 it has made 59 of its 60
  // steps and it lands on 1 in frame 120.
  frames(59);
  EXPECT_LT(node->getPositionX(), 1);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 1);
}

TEST_F(ActionControlTest, StoppingByTagFromAnotherActionsCallback) {
  // 60 degrees in 1 s is one degree per frame, so the rotation counts the steps taken. The
  // callback fires in frame 30 before the spin's turn, which leaves 29 steps.
  reef::Action* spin = reef::RotateBy::create(1, 60);
  spin->setTag(5);
  // Both on the same node: the callback runs first in the frame.
  node->runAction(
      Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { node->stopActionByTag(5); })));
  node->runAction(spin);
  frames(30);
  // The stopped action took no step in the frame it was stopped.
  EXPECT_NEAR(node->getRotation(), 29 * 1.0f, 1e-3);
  EXPECT_EQ(node->getActionByTag(5), nullptr);
  frames(30);
  EXPECT_NEAR(node->getRotation(), 29, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionControlTest, StoppingActionsOfAnotherNodeFromACallback) {
  Node* other = Node::create();
  scene->addChild(other);
  // Due in frame 60, its callback fails the test if it ever runs. The 90 frames below go well past
  // that point.
  reef::Action* wait = Sequence::create(DelayTime::create(1), CallFunc::create([] { FAIL(); }));
  wait->setTag(3);
  other->runAction(wait);
  // In frame 30 this changes the actions and the parent of a different node while the action
  // update is still running. The update has to survive losing a target other than the one being
  // stepped.
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([other] {
                                     other->stopActionByTag(3);
                                     other->removeFromParent();
                                   })));
  frames(90);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionControlTest, ACallThatStopsAllActionsOfItsNode) {
  int calls = 0, after = 0;
  node->runAction(reef::RotateBy::create(1, 90));
  // The call falls in frame 15 with one action started before this sequence and one after it. The
  // second call is instant and would be due in that same frame, so `after` staying 0 shows that
  // the rest of a stopped sequence is skipped at once and not a frame later.
  node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                     ++calls;
                                     node->stopAllActions();
                                   }),
                                   CallFunc::create([&] { ++after; }), reef::MoveBy::create(1, {10, 0})));
  node->runAction(reef::RepeatForever::create(reef::ScaleTo::create(0.5f, 2)));
  frames(15);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // Whatever angle the rotation had reached when it was stopped is the reference; the next 60
  // frames must not change it.
  const float rotation = node->getRotation();
  frames(60);
  EXPECT_EQ(node->getRotation(), rotation);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionControlTest, ACallThatRestartsItsNode) {
  // Tap feedback: stop whatever runs, start a new animation.
  node->runAction(reef::RepeatForever::create(reef::RotateBy::create(1, 360)));
  // The callback stops the very sequence it is running in and then adds a new action to the same
  // node. The new action must not be swept away with the old ones, so exactly one is left after
  // frame 30, and its 30 steps end in frame 60.
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                     node->stopAllActions();
                                     node->setScale(1);
                                     node->runAction(reef::ScaleTo::create(0.5f, 2));
                                   })));
  frames(30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(node->getScaleX(), 1);  // the new action starts counting next frame
  frames(30);
  EXPECT_EQ(node->getScaleX(), 2);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionControlTest, RemoveSelfRemovesTheNodeAndEndsTheSequence) {
  bool destroyed = false;
  int after = 0;
  TrackedNode* child = TrackedNode::make(&destroyed);
  scene->addChild(child);
  // Still has most of its 5 s to go when the node is removed, so the test also covers an
  // unfinished action that has to be dropped with its node.
  child->runAction(reef::RotateBy::create(5, 90));
  child->runAction(Sequence::create(reef::MoveBy::create(0.5f, {10, 0}), reef::RemoveSelf::create(),
                                    CallFunc::create([&] { ++after; })));
  frames(29);
  EXPECT_EQ(child->getParent(), scene);
  // Frame 30 ends the move and removes the child. The pointer dangles from here on, so only the
  // flag and the scene are checked.
  frames(1);
  // Removed with clean-up: its actions are gone and nothing holds it any more.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  frames(10);
  EXPECT_EQ(after, 0);
}

TEST_F(ActionControlTest, RemoveSelfWithoutCleanupKeepsTheActionsWaiting) {
  // The pool's reference is already gone, or goes with the next frame, so removal from the scene
  // would destroy the node. This reference bridges the gap until addChild() makes the scene an
  // owner again; releasing it earlier would free the node.
  node->retain();
  node->runAction(Sequence::create(reef::RemoveSelf::create(false), reef::MoveBy::create(0.5f, {10, 0})));
  frames(1);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // The move had that frame's time; off the scene it gets no more.
  const Vec2 removedAt = node->getPosition();
  frames(30);
  EXPECT_EQ(node->getPosition(), removedAt);
  scene->addChild(node);
  node->release();
  // The move needs 30 steps and had one in the frame of the removal: 28 more leave it short of 10,
  // and the 29th ends it.
  frames(28);
  EXPECT_LT(node->getPositionX(), 10);
  frames(1);
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionControlTest, ANodeRemovedWithCleanupDropsItsActions) {
  bool destroyed = false;
  int calls = 0;
  TrackedNode* child = TrackedNode::make(&destroyed);
  scene->addChild(child);
  child->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
  frames(10);
  child->removeFromParent(true);
  frames(1);
  // Nothing holds it any more: actions do not keep a cleaned-up node alive.
  EXPECT_TRUE(destroyed);
  // Runs far past the 1 s at which the dropped call would have fired.
  frames(120);
  EXPECT_EQ(calls, 0);
}

TEST_F(ActionControlTest, ActionsOfANodeOffTheSceneWait) {
  Node* loose = Node::create();
  // Without a parent, only this reference keeps the node alive through the 60 frames. It is given
  // back once the scene holds the node.
  loose->retain();
  loose->runAction(reef::MoveTo::create(0.5f, {20, 0}));
  frames(60);
  EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
  scene->addChild(loose);
  loose->release();
  frames(29);
  EXPECT_NE(loose->getPosition(), Vec2(20, 0));
  frames(1);
  EXPECT_EQ(loose->getPosition(), Vec2(20, 0));
}

TEST_F(ActionControlTest, APausedNodeKeepsEveryActionWaiting) {
  node->runAction(reef::MoveBy::create(0.5f, {10, 0}));
  frames(15);
  node->pause();
  // Also an action started while paused, and on a node that had no actions.
  node->runAction(reef::RotateBy::create(0.5f, 90));
  Node* idle = Node::create();
  scene->addChild(idle);
  idle->pause();
  idle->runAction(reef::RotateBy::create(0.5f, 90));
  frames(60);
  EXPECT_NEAR(node->getPositionX(), 5, 1e-3);
  EXPECT_EQ(node->getRotation(), 0);
  EXPECT_EQ(idle->getRotation(), 0);
  node->resume();
  idle->resume();
  // The move had 15 of its 30 frames before the pause and needs only 15 more, while both rotations
  // start from zero and need all 30.
  frames(30);
  EXPECT_EQ(node->getRotation(), 90);
  EXPECT_EQ(idle->getRotation(), 90);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionControlTest, ADestroyedNodeLeavesNoPauseBehind) {
  reef::ActionManager& manager = reef::Director::instance().getActionManager();
  bool destroyed = false;
  TrackedNode* child = TrackedNode::make(&destroyed);
  scene->addChild(child);
  // Kept only as a key for the query after the node is gone. A pause left under this address could
  // hit a later node allocated at the same place.
  const Node* address = child;
  child->removeFromParent();  // leaving the scene pauses it
  EXPECT_TRUE(manager.isTargetPaused(address));
  frames(1);
  ASSERT_TRUE(destroyed);
  EXPECT_FALSE(manager.isTargetPaused(address));
}

}  // namespace
}  // namespace actions_test
