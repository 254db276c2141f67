/*
 * Runs timed node actions through the fixture's frames() and compares the node's properties with
 * worked values. One table pairs an action with a start state and a reader, so a single test body
 * can check a dozen actions at frames 30, 59 and 60. A second table plays an action and then its
 * reverse. The remaining tests cover stacked moves, an overshooting fade, cloning and reuse of one
 * action object. Sixty frames make one second here, so frame counts and durations must be changed
 * together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/EaseAction.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/RotateTo.h"
#include "actions/ScaleBy.h"
#include "actions/ScaleTo.h"
#include "actions/TintBy.h"
#include "actions/TintTo.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace actions_test {
namespace {

using reef::ActionInterval;
using reef::Node;
using reef::Vec2;

using Values = std::vector<float>;

// The readers return vectors so that properties with one, two or three components go through the
// same comparison code.
Values position(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
Values scale(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
Values rotation(Node* n) { return {n->getRotation()}; }
Values opacity(Node* n) { return {static_cast<float>(n->getOpacity())}; }
Values color(Node* n) {
  const reef::Color3B c = n->getColor();
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// A row is only consistent as a whole: middle and end are computed from the state that setUp
// leaves, so changing one start value changes both.
struct IntervalCase {
  std::string name;
  std::function<void(Node*)> setUp;
  std::function<ActionInterval*()> make;  // a 1 s action
  std::function<Values(Node*)> read;
  Values middle;  // after 30 frames
  Values end;     // after 60 frames, exactly
};

// The By rows are relative to the start: MoveBy goes from (10, 20) by (100, -40) to (110, -20),
// while ScaleBy multiplies, so 2 becomes 2 * 3 = 6 and 2 * 0.5 = 1. RotateTo turns the short way
// but finishes on the angle it was given: 350 to 10 passes 360 halfway and ends on 10, not 370; 0
// to 270 passes -45 and ends on 270, not -90.
std::vector<IntervalCase> intervalCases() {
  return {
      {"MoveTo",
       [](Node* n) { n->setPosition(10, 20); },
       [] {
         return reef::MoveTo::create(1, {110, -20});
       },
       position,
       {60, 0},
       {110, -20}},
      {"MoveBy",
       [](Node* n) { n->setPosition(10, 20); },
       [] {
         return reef::MoveBy::create(1, {100, -40});
       },
       position,
       {60, 0},
       {110, -20}},
      {"ScaleTo",
       [](Node*) {},
       [] { return reef::ScaleTo::create(1, 2, 0.5f); },
       scale,
       {1.5f, 0.75f},
       {2, 0.5f}},
      {"ScaleBy",
       [](Node* n) { n->setScale(2); },
       [] { return reef::ScaleBy::create(1, 3, 0.5f); },
       scale,
       {4, 1.5f},
       {6, 1}},
      {"RotateTo the short way across 360",
       [](Node* n) { n->setRotation(350); },
       [] { return reef::RotateTo::create(1, 10); },
       rotation,
       {360},
       {10}},
      {"RotateTo ends on the given angle",
       [](Node*) {},
       [] { return reef::RotateTo::create(1, 270); },
       rotation,
       {-45},
       {270}},
      {"RotateBy",
       [](Node* n) { n->setRotation(30); },
       [] { return reef::RotateBy::create(1, 720); },
       rotation,
       {390},
       {750}},
      {"FadeIn",
       [](Node* n) { n->setOpacity(55); },
       [] { return reef::FadeIn::create(1); },
       opacity,
       {155},
       {255}},
      {"FadeOut",
       [](Node* n) { n->setOpacity(200); },
       [] { return reef::FadeOut::create(1); },
       opacity,
       {100},
       {0}},
      {"FadeTo",
       [](Node* n) { n->setOpacity(200); },
       [] { return reef::FadeTo::create(1, 100); },
       opacity,
       {150},
       {100}},
      {"TintTo",
       [](Node*) {},
       [] {
         // The untouched node is white, so halfway red is (255 + 1) / 2 = 128 and green is (255 +
         // 129) / 2 = 192.
         return reef::TintTo::create(1, {1, 129, 255});
       },
       color,
       {128, 192, 255},
       {1, 129, 255}},
      {"TintBy clamps each channel",
       [](Node* n) {
         // Red would end at 100 - 200 = -100 and is held at 0. Halfway it is exactly 0 without
         // clamping, so only the end value proves the clamp.
         n->setColor({100, 100, 100});
       },
       [] { return reef::TintBy::create(1, -200, 50, 10); },
       color,
       {0, 125, 105},
       {0, 150, 110}},
  };
}

class IntervalActionTest : public ActionFixture {};

TEST_F(IntervalActionTest, OneSecondActionsEndExactlyOnFrameSixty) {
  for (const IntervalCase& c : intervalCases()) {
    SCOPED_TRACE(c.name);
    // A new node for every row keeps properties changed by earlier rows out of this one.
    node = Node::create();
    scene->addChild(node);
    c.setUp(node);
    // The reference keeps the action alive after the node has dropped it, because isDone() is
    // still read then.
    reef::RefPtr<ActionInterval> action = c.make();
    node->runAction(action.get());
    frames(30);
    const Values middle = c.read(node);
    // Fatal on purpose: the loop below indexes both vectors with the same i.
    ASSERT_EQ(middle.size(), c.middle.size());
    for (size_t i = 0; i < middle.size(); ++i) EXPECT_NEAR(middle[i], c.middle[i], 1e-3) << "value " << i;
    frames(29);
    // Frame 59 must still be short of the end, which together with the check at frame 60 rules out
    // finishing one frame early or late.
    EXPECT_FALSE(action->isDone());
    EXPECT_NE(c.read(node), c.end);
    frames(1);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Compared without a tolerance: the last step has to land on the target itself, not on a sum
    // of rounded steps.
    EXPECT_EQ(c.read(node), c.end);
  }
}

TEST_F(IntervalActionTest, ReverseUndoesTheRelativeActions) {
  struct Case {
    std::string name;
    std::function<void(Node*)> setUp;
    std::function<ActionInterval*()> make;
    std::function<Values(Node*)> read;
  } cases[] = {
      {"MoveBy", [](Node* n) { n->setPosition(5, 5); },
       [] {
         return reef::MoveBy::create(0.5f, {40, -8});
       },
       position},
      {"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return reef::ScaleBy::create(0.5f, 2, 4); },
       scale},
      {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return reef::RotateBy::create(0.5f, -135); },
       rotation},
      {"TintBy",
       [](Node* n) {
         n->setColor({10, 20, 30});
       },
       [] { return reef::TintBy::create(0.5f, 100, 50, 25); }, color},
      {"FadeIn and FadeOut", [](Node* n) { n->setOpacity(0); }, [] { return reef::FadeIn::create(0.5f); },
       opacity},
  };
  // The rows share one node, so setUp resets the property under test; the others keep what earlier
  // rows left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp(node);
    const Values before = c.read(node);
    ActionInterval* forward = c.make();
    // The reverse is made before the forward action has run, so it can't depend on values captured
    // at the start. It is held by reference because 30 frames pass before the node gets it.
    reef::RefPtr<ActionInterval> backward = forward->reverse();
    ASSERT_TRUE(backward);
    EXPECT_EQ(backward->getDuration(), forward->getDuration());
    node->runAction(forward);
    frames(30);
    // Without this, an action that did nothing would pass the comparison with before.
    EXPECT_NE(c.read(node), before);
    node->runAction(backward.get());
    frames(30);
    const Values after = c.read(node);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-4) << "value " << i;
  }
}

// Reversing a scale means dividing by its factors, and 1 / 0 has no usable value. The caller gets
// null plus one error line.
TEST_F(IntervalActionTest, ScaleByZeroCannotBeReversed) {
  reef::clearErrorLines();
  reef::RefPtr<reef::ScaleBy> flatten = reef::ScaleBy::create(1, 0, 1);
  EXPECT_EQ(flatten->reverse(), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

// Both moves run together for 30 frames and add their own steps to the current position. X gets
// 100 from the first; Y gets 50 from the second plus the 1000 of the drag.
TEST_F(IntervalActionTest, MovesByOffsetStack) {
  node->setPosition(0, 0);
  node->runAction(reef::MoveBy::create(1, {100, 0}));
  node->runAction(reef::MoveBy::create(0.5f, {0, 50}));
  frames(15);
  // A drag in the middle is kept.
  node->setPosition(node->getPosition() + Vec2(0, 1000));
  frames(45);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 1050, 1e-3);
}

// BackOut passes its end value before settling, so the fade asks for more than 255 on the way. By
// the frames checked inside the loop the curve has already reached that stretch.
TEST_F(IntervalActionTest, OvershootingFadeStaysInRange) {
  node->setOpacity(0);
  node->runAction(reef::EaseAction::create(reef::FadeTo::create(1, 255), reef::easing::Curve::BackOut));
  int highest = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    highest = std::max<int>(highest, node->getOpacity());
    // Without clamping, 255 plus the overshoot would wrap round to a low value.
    if (i > 30) {
      EXPECT_GT(node->getOpacity(), 200) << "frame " << i + 1;
    }
  }
  EXPECT_EQ(highest, 255);
  EXPECT_EQ(node->getOpacity(), 255);
}

// The clone is taken halfway through the original's run and must not inherit its target or elapsed
// time: 30 frames later the original is at 60 while the copy is only at 30.
TEST_F(IntervalActionTest, CloneIsAFreshCopy) {
  Node* other = Node::create();
  scene->addChild(other);
  reef::MoveTo* original = reef::MoveTo::create(1, {60, 0});
  node->runAction(original);
  frames(30);
  reef::MoveTo* copy = original->clone();
  EXPECT_EQ(copy->getTarget(), nullptr);
  EXPECT_EQ(copy->getDuration(), 1.0f);
  other->runAction(copy);
  frames(30);
  EXPECT_EQ(node->getPosition(), Vec2(60, 0));
  EXPECT_NEAR(other->getPositionX(), 30, 1e-3);
}

TEST_F(IntervalActionTest, OneActionCannotRunOnTwoNodesAtOnce) {
  Node* other = Node::create();
  scene->addChild(other);
  reef::RefPtr<reef::MoveTo> move = reef::MoveTo::create(1, {60, 0});
  node->runAction(move.get());
  reef::clearErrorLines();
  // The refused call logs one line and leaves the first run undisturbed, as the positions after 60
  // frames show.
  other->runAction(move.get());
  EXPECT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  frames(60);
  EXPECT_EQ(node->getPosition(), Vec2(60, 0));
  EXPECT_EQ(other->getPosition(), Vec2(0, 0));
  // Once it has ended it may run again.
  other->runAction(move.get());
  frames(60);
  EXPECT_EQ(other->getPosition(), Vec2(60, 0));
}

}  // namespace
}  // namespace actions_test
