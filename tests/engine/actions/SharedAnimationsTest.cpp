// The game's shared animations (tap feedback, pulse, pop-in and pop-out, menu
// slides, wobble) composed from engine actions, as the game's helpers build them.
#include <gtest/gtest.h>

#include <functional>

#include "ActionFixture.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"

namespace actions_test {
namespace {

using reef::EaseAction;
using reef::Node;
using reef::ScaleTo;
using reef::Sequence;
using reef::Vec2;
using Curve = reef::easing::Curve;

// Three steps of 0.1 s, six frames apiece. Stopping first keeps a quick second tap from leaving
// two sequences writing the scale. The last step is absolute, so a node with another base scale
// also ends at 1.
void buttonAction(Node* node) {
  node->stopAllActions();
  node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f, 0.8f), ScaleTo::create(0.1f, 0.8f, 1.2f),
                                   ScaleTo::create(0.1f, 1, 1)));
}

// Scales to a, then to b. ScaleTo starts from the current scale, so the first round leaves from
// whatever the node has and later rounds leave from b. A repeating pulse doesn't end by itself;
// something has to stop it.
void pulseNode(Node* node, float a, float b, float duration, bool repeat, bool stopFirst) {
  if (stopFirst) node->stopAllActions();
  Sequence* pulse = Sequence::create(EaseAction::create(ScaleTo::create(duration, a), Curve::ExponentialIn),
                                     EaseAction::create(ScaleTo::create(duration, b), Curve::ExponentialOut));
  if (repeat) {
    node->runAction(reef::RepeatForever::create(pulse));
  } else {
    node->runAction(pulse);
  }
}

// The start scale is set at once, before any frame runs, so the node isn't seen at its old size.
// The then action follows in the sequence and runs on the frame where the scaling ends.
void bulgeNode(Node* node, float from, float to, reef::FiniteTimeAction* then) {
  node->setScale(from);
  node->runAction(Sequence::create(EaseAction::create(ScaleTo::create(0.3f, to), Curve::BackOut), then));
}

// The arguments are (to, from), the opposite order to bulgeNode: passing 0, 1 starts at 1 and
// shrinks to 0.
void bulgeNodeReverse(Node* node, float to, float from, reef::FiniteTimeAction* then) {
  node->setScale(from);
  node->runAction(Sequence::create(EaseAction::create(ScaleTo::create(0.4f, to), Curve::BackIn), then));
}

void moveTo(Node* node, Vec2 position, float duration) {
  node->runAction(EaseAction::create(reef::MoveTo::create(duration, position), Curve::BackIn));
}

// The last argument is the wait before the slide, not its length as in moveTo; the slide itself
// takes 0.5 s.
void moveTo2(Node* node, Vec2 position, float delay) {
  node->runAction(Sequence::create(reef::DelayTime::create(delay),
                                   EaseAction::create(reef::MoveTo::create(0.5f, position), Curve::BackOut)));
}

// A wobble is four turns (a, 0, b, 0), played three times and followed by a 2 s rest. With a
// duration of 0.05 a round takes 12 * 0.05 + 2 = 2.6 s.
void roteNode(Node* node, float a, float b, float duration, bool repeat, bool stopFirst) {
  if (stopFirst) node->stopAllActions();
  auto* wobble = Sequence::create(reef::RotateTo::create(duration, a), reef::RotateTo::create(duration, 0),
                                  reef::RotateTo::create(duration, b), reef::RotateTo::create(duration, 0));
  Sequence* round = Sequence::create(reef::Repeat::create(wobble, 3), reef::DelayTime::create(2.0f));
  if (repeat) {
    node->runAction(reef::RepeatForever::create(round));
  } else {
    node->runAction(round);
  }
}

class SharedAnimationsTest : public ActionFixture {
 protected:
  Vec2 scale() const { return {node->getScaleX(), node->getScaleY()}; }
};

TEST_F(SharedAnimationsTest, ButtonActionSquashesStretchesAndSettles) {
  buttonAction(node);
  frames(6);
  EXPECT_EQ(scale(), Vec2(1.2f, 0.8f));
  frames(6);
  EXPECT_EQ(scale(), Vec2(0.8f, 1.2f));
  frames(5);
  EXPECT_NE(scale(), Vec2(1, 1));
  frames(1);
  EXPECT_EQ(scale(), Vec2(1, 1));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The tap comes 50 frames into the pulse's first 90-frame half. The 200 extra frames would show a
// surviving pulse, since it would change the scale again.
TEST_F(SharedAnimationsTest, ButtonActionOnAPulsingNodeStopsThePulse) {
  pulseNode(node, 1.1f, 0.9f, 1.5f, true, true);
  frames(50);
  buttonAction(node);
  frames(18);
  EXPECT_EQ(scale(), Vec2(1, 1));
  frames(200);
  EXPECT_EQ(scale(), Vec2(1, 1));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A round is 180 frames: scale a is reached at frame 90 and b at frame 180. Five rounds show that
// the exact end values don't drift.
TEST_F(SharedAnimationsTest, PulseNodeKeepsGoing) {
  pulseNode(node, 1.1f, 0.9f, 1.5f, true, true);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    frames(45);
    // Exponential ease-in: still close to where the half started.
    const float start = round == 0 ? 1 : 0.9f;
    // Interpolates from start to 1.1 by the eased progress; with exponentialIn(0.5) near 0.03, the
    // first round reads about 1.003.
    EXPECT_NEAR(node->getScaleX(), start + (1.1f - start) * reef::easing::exponentialIn(0.5f), 1e-4);
    frames(45);
    EXPECT_EQ(node->getScaleX(), 1.1f);
    frames(90);
    EXPECT_EQ(node->getScaleX(), 0.9f);
  }
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(SharedAnimationsTest, PulseNodeWithoutRepeatStopsAtTheSecondScale) {
  pulseNode(node, 1.1f, 0.9f, 0.5f, false, true);
  frames(60);
  EXPECT_EQ(node->getScaleX(), 0.9f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SharedAnimationsTest, BulgeNodePopsInWithAnOvershoot) {
  int thenFrame = -1, frame = 0;
  // The callback captures the loop counter by reference, so thenFrame receives the frame being run
  // when the callback fires. That is why frame is declared outside the loop.
  bulgeNode(node, 0, 1, reef::CallFunc::create([&] { thenFrame = frame; }));
  EXPECT_EQ(node->getScaleX(), 0);
  float highest = 0;
  for (frame = 1; frame <= 18; ++frame) {
    frames(1);
    highest = std::max(highest, node->getScaleX());
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_EQ(scale(), Vec2(1, 1));
  EXPECT_EQ(thenFrame, 18);
}

// Takes 0.4 s, so the shrink and the callback both belong to frame 24.
TEST_F(SharedAnimationsTest, BulgeNodeReverseShrinksToNothing) {
  int thenFrame = -1, frame = 0;
  bulgeNodeReverse(node, 0, 1, reef::CallFunc::create([&] { thenFrame = frame; }));
  float highest = 0;
  for (frame = 1; frame <= 24; ++frame) {
    frames(1);
    highest = std::max(highest, node->getScaleX());
  }
  // Back-in: it first grows a little, then shrinks away.
  EXPECT_GT(highest, 1.05f);
  EXPECT_EQ(scale(), Vec2(0, 0));
  EXPECT_EQ(thenFrame, 24);
}

// The first slide takes 3 + 27 = 30 frames. The second waits 30 frames, during which the node must
// stay put, and then slides for 30, arriving on its 60th frame and not before.
TEST_F(SharedAnimationsTest, MenuSlidesEndOnTheirPositions) {
  node->setPosition(100, 100);
  moveTo(node, {-200, 100}, 0.5f);
  frames(3);
  EXPECT_GT(node->getPositionX(), 100);  // back-in pulls back first
  frames(27);
  EXPECT_EQ(node->getPosition(), Vec2(-200, 100));
  moveTo2(node, {100, 100}, 0.5f);
  frames(30);
  EXPECT_EQ(node->getPosition(), Vec2(-200, 100));
  frames(29);
  EXPECT_NE(node->getPosition(), Vec2(100, 100));
  frames(1);
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(SharedAnimationsTest, RoteNodeWobblesThreeTimesThenRests) {
  roteNode(node, -5, 5, 0.05f, true, true);
  // A turn of 0.05 s is three frames, so the rotation is read at the end of every turn, where it
  // equals its target exactly.
  const float expected[] = {-5, 0, 5, 0};
  for (int step = 0; step < 12; ++step) {
    frames(3);
    EXPECT_EQ(node->getRotation(), expected[step % 4]) << "rotation " << step;
  }
  // The rest lasts 119 + 1 = 120 frames. Three frames into the next round the first turn is
  // complete again.
  frames(119);
  EXPECT_EQ(node->getRotation(), 0);
  frames(1);
  // 2.6 s later the next round begins.
  frames(3);
  EXPECT_EQ(node->getRotation(), -5);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace actions_test
