/*
 * Plays the SupActions animations on a bare node in a running scene and checks its scale, position
 * and rotation at chosen moments. Time passes only through runSeconds, which steps the Director at
 * 60 frames a second. Follow-up actions come from countCalls and raise thenCalls when they run.
 */
#include <gtest/gtest.h>

#include "Support/SupActions.h"
#include "actions/CallFunc.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

using sup::SupActions;

class SupActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reef::Director::instance().runWithScene(reef::Scene::create());
    node = reef::Node::create();
    reef::Director::instance().getRunningScene()->addChild(node);
  }
  void TearDown() override { reef::Director::instance().reset(); }

  static void runSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.35 s gives 21 frames and 0.05 s gives 3, whatever
    // the float error.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) reef::Director::instance().mainLoop(1.0f / 60);
  }

  reef::CallFunc* countCalls() {
    return reef::CallFunc::create([this] { ++thenCalls; });
  }

  reef::Node* node = nullptr;
  int thenCalls = 0;
};

TEST_F(SupActionsTest, ButtonActionStopsAPulseAndEndsAtFullSize) {
  SupActions::PulseNode(node, 1.1f, 0.9f, 1.5f, true, true);
  runSeconds(0.7f);
  // Proves the pulse had changed the scale; otherwise ending at 1.0 would show nothing.
  ASSERT_NE(node->getScaleX(), 1.0f);
  SupActions::ButtonAction(node);
  runSeconds(0.1f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.2f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);
  runSeconds(0.2f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "the pulse is gone";
}

TEST_F(SupActionsTest, PopupsGrowInAndShrinkAwayThenRunTheirFollowUp) {
  SupActions::BulgeNode(node, 0, 1, countCalls());
  EXPECT_EQ(node->getScale(), 0) << "from nothing";
  runSeconds(0.2f);
  EXPECT_EQ(thenCalls, 0);
  runSeconds(0.1f);
  EXPECT_FLOAT_EQ(node->getScale(), 1);
  EXPECT_EQ(thenCalls, 1);

  SupActions::BulgeNodeReverse(node, 0, 1, countCalls());
  runSeconds(0.35f);
  EXPECT_EQ(thenCalls, 1) << "closing takes 0.4 s";
  runSeconds(0.05f);
  EXPECT_FLOAT_EQ(node->getScale(), 0);
  EXPECT_EQ(thenCalls, 2);
}

TEST_F(SupActionsTest, TheMenuSlidesEaseToTheirPlace) {
  // MoveTo2 is still at the start after 0.5 s and arrives at 1 s, while MoveTo below sets off at
  // once.
  SupActions::MoveTo2(node, {100, 40}, 0.5f);
  runSeconds(0.5f);
  EXPECT_EQ(node->getPosition(), reef::Vec2(0, 0)) << "waits first";
  runSeconds(0.5f);
  EXPECT_EQ(node->getPosition(), reef::Vec2(100, 40));
  SupActions::MoveTo(node, {0, 0}, 0.25f);
  runSeconds(0.25f);
  EXPECT_EQ(node->getPosition(), reef::Vec2(0, 0));
}

TEST_F(SupActionsTest, TheWobbleTurnsThreeTimesThenRests) {
  SupActions::RoteNode(node, -5, 5, 0.05f, false, true);
  runSeconds(0.05f);
  EXPECT_FLOAT_EQ(node->getRotation(), -5);
  runSeconds(0.1f);
  EXPECT_FLOAT_EQ(node->getRotation(), 5);
  runSeconds(0.45f);  // twelve turns of 0.05 s
  // 0.05 + 0.1 + 0.45 s is 0.6 s, the end of the turns; the rest still counts as a running action.
  EXPECT_FLOAT_EQ(node->getRotation(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "resting";
  runSeconds(2.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SupActionsTest, NullNodesAreIgnored) {
  SupActions::ButtonAction(nullptr);
  SupActions::PulseNode(nullptr, 1.1f, 0.9f, 1.5f, true, true);
  // With no node the follow-up must not run either, hence the count of 0 below.
  SupActions::BulgeNode(nullptr, 0, 1, countCalls());
  SupActions::BulgeNodeReverse(nullptr, 0, 1);
  SupActions::MoveTo(nullptr, {1, 1}, 1);
  SupActions::MoveTo2(nullptr, {1, 1}, 1);
  SupActions::RoteNode(nullptr, -5, 5, 0.05f, true, true);
  runSeconds(0.5f);
  EXPECT_EQ(thenCalls, 0);
}

}  // namespace
