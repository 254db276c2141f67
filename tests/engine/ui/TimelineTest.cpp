/*
 * Plays animation timelines on the nodes of a loaded layout and checks the values those nodes take
 * on. The fixture loads nodes and timeline separately from one file and joins them with runAction;
 * play or a goto call then picks a frame or range, and frames() moves it on by one timeline frame
 * per 1/60 s. Expected values come from the keyframes of that file, so the two have to change
 * together. Callbacks are checked for their timing and for changing the timeline while it runs.
 */
#include <string>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

namespace {

using reef::Node;
using reef::Vec2;
using namespace reef::ui;

constexpr const char* kFile = "res/anim/Ani_star.csb";

class TimelineTest : public reef::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = LayoutLoader::createNode(kFile);
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    timeline = LayoutLoader::createTimeline(kFile);
    ASSERT_NE(timeline, nullptr);
    root->runAction(timeline);
    star = dynamic_cast<ImageView*>(seekNodeByName(root, "Image_star"));
    glow = dynamic_cast<ImageView*>(seekNodeByName(root, "Image_1"));
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use these
    // pointers without checking them again.
    ASSERT_TRUE(star && glow);
  }

  Node* root = nullptr;
  ActionTimeline* timeline = nullptr;
  ImageView* star = nullptr;
  ImageView* glow = nullptr;
};

TEST_F(TimelineTest, FileAnimationsAndDuration) {
  EXPECT_EQ(timeline->getDuration(), 60);
  const ActionTimeline::AnimationInfo* info = timeline->getAnimationInfo("shine");
  ASSERT_NE(info, nullptr);
  // Animations are ranges on one shared 60-frame line: ani_loading ends on frame 30, where shine
  // starts.
  EXPECT_EQ(info->startFrame, 30);
  EXPECT_EQ(info->endFrame, 60);
  EXPECT_EQ(timeline->getTracks().size(), 7u);
}

TEST_F(TimelineTest, PlayShowsTheFirstFrameAtOnceAndInterpolates) {
  ASSERT_TRUE(timeline->play("ani_loading", false));
  EXPECT_EQ(star->getPosition(), Vec2(0, 0));
  EXPECT_EQ(star->getOpacity(), 255);
  EXPECT_EQ(star->getRenderFile(), "res/ui/star.png");
  EXPECT_FALSE(glow->isVisible());

  frames(15);
  // Frame 15 is half of the 30 frames, so linear values have gone half way to (60, 30), while the
  // quadratic easing has reached 0.5 x 0.5 = 0.25.
  EXPECT_EQ(timeline->getCurrentFrame(), 15);
  EXPECT_NEAR(star->getPositionX(), 30, 1e-3) << "bound by action tag, linear";
  EXPECT_NEAR(star->getPositionY(), 15, 1e-3);
  EXPECT_NEAR(star->getScaleX(), 1.25, 1e-3) << "quadratic ease-in: a quarter of the way";
  EXPECT_NEAR(star->getScaleY(), 1.5, 1e-3);
  EXPECT_EQ(star->getOpacity(), 128);
  EXPECT_EQ(star->getRenderFile(), "res/ui/star_big.png") << "the picture changes on its keyframe";
  EXPECT_TRUE(glow->isVisible()) << "bound by path";
  EXPECT_EQ(glow->getColor().r, 128);
  EXPECT_EQ(glow->getColor().b, 128);

  frames(6);
  EXPECT_FALSE(glow->isVisible());
}

TEST_F(TimelineTest, EndCallbacksFireOnTheLastFrame) {
  int ended = 0, lastFrames = 0, otherEnded = 0;
  timeline->setAnimationEndCallFunc("ani_loading", [&] { ++ended; });
  timeline->setAnimationEndCallFunc("shine", [&] { ++otherEnded; });
  timeline->setLastFrameCallFunc([&] { ++lastFrames; });
  timeline->play("ani_loading", false);
  frames(29);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(timeline->isPlaying());
  frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(lastFrames, 1);
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(star->getPosition(), Vec2(60, 30)) << "stops on the end frame";
  // The file's line goes on to frame 60, so these frames would run into shine if the end of the
  // played range did not hold.
  frames(60);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(otherEnded, 0);
  EXPECT_EQ(star->getPosition(), Vec2(60, 30));
}

TEST_F(TimelineTest, LoopsRestartAndFireEveryRound) {
  std::vector<int> endFrames;
  int frameCount = 0;
  timeline->setAnimationEndCallFunc("shine", [&] { endFrames.push_back(frameCount); });
  timeline->play("shine", true);
  // The callback reads frameCount as the number of the frame being run. A round takes 30 frames
  // with no extra one at the wrap, so 95 frames are three full rounds and 5 frames: 90 x 5 / 30 =
  // 15 degrees.
  for (frameCount = 1; frameCount <= 95; ++frameCount) frames(1);
  EXPECT_EQ(endFrames, (std::vector<int>{30, 60, 90}));
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_NEAR(star->getRotation(), 15, 1e-3) << "frame 35 of the third round: 5 of 30 frames towards 90";
}

TEST_F(TimelineTest, GotoFrameAndPause) {
  timeline->play("ani_loading", true);
  timeline->gotoFrameAndPause(30);
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(star->getPosition(), Vec2(60, 30));
  frames(10);
  EXPECT_EQ(star->getPosition(), Vec2(60, 30));
  timeline->gotoFrameAndPlay(0, 30, false);
  frames(15);
  EXPECT_NEAR(star->getPositionX(), 30, 1e-3);
}

TEST_F(TimelineTest, ACallbackMayStopTheTimelineAndRemoveItsNode) {
  // The callback takes root out of the scene; this reference keeps it alive so that its parent can
  // still be read at the end.
  reef::RefPtr<Node> watched(root);
  timeline->setAnimationEndCallFunc("ani_loading", [&] {
    root->stopAllActions();
    root->removeFromParent();
  });
  int lastFrames = 0;
  // The animation's end callback runs before the last-frame one, so a stop in the first must keep
  // the second from firing and the loop from starting again.
  timeline->setLastFrameCallFunc([&] { ++lastFrames; });
  timeline->play("ani_loading", true);
  frames(40);
  EXPECT_EQ(lastFrames, 0) << "the stop ends the round";
  EXPECT_EQ(root->getParent(), nullptr);
}

TEST_F(TimelineTest, ACallbackMayPlayAnotherAnimation) {
  // play is called from inside the step that ends ani_loading; that step must not go on to stop
  // the timeline, or shine would never run.
  timeline->setAnimationEndCallFunc("ani_loading", [&] { timeline->play("shine", false); });
  int shineEnded = 0;
  timeline->setAnimationEndCallFunc("shine", [&] { ++shineEnded; });
  timeline->play("ani_loading", false);
  frames(30);
  EXPECT_EQ(timeline->getCurrentAnimationName(), "shine");
  EXPECT_TRUE(timeline->isPlaying());
  frames(30);
  EXPECT_EQ(shineEnded, 1);
  EXPECT_EQ(star->getPosition(), Vec2(0, 0));
}

TEST_F(TimelineTest, UnknownAnimationIsRefused) {
  EXPECT_FALSE(timeline->play("dance", true));
  EXPECT_FALSE(timeline->isPlaying());
  EXPECT_EQ(errorsMentioning({"dance"}), 1);
}

TEST_F(TimelineTest, PlayBeforeRunningShowsItsFrameWhenBound) {
  Node* other = LayoutLoader::createNode(kFile);
  scene()->addChild(other);
  ActionTimeline* second = LayoutLoader::createTimeline(kFile);
  // No nodes are bound yet, so the frame can show only once runAction binds them; no frame is
  // stepped before the check.
  second->gotoFrameAndPlay(30, 60, false);
  other->runAction(second);
  EXPECT_EQ(seekNodeByName(other, "Image_star")->getPosition(), Vec2(60, 30));
}

TEST_F(TimelineTest, ClonesPlayOnTheirOwnNodes) {
  Node* other = LayoutLoader::createNode(kFile);
  scene()->addChild(other);
  auto* copy = timeline->clone();
  other->runAction(copy);
  copy->play("ani_loading", false);
  frames(30);
  EXPECT_EQ(seekNodeByName(other, "Image_star")->getPosition(), Vec2(60, 30));
  EXPECT_EQ(star->getPosition(), Vec2(0, 0)) << "the original timeline did not play";
}

TEST_F(TimelineTest, RunsOnASubtreeByName) {
  // A timeline run on one node of the file still drives that node's tracks.
  Node* other = LayoutLoader::createNode(kFile);
  scene()->addChild(other);
  Node* otherGlow = seekNodeByName(other, "Image_1");
  ActionTimeline* second = LayoutLoader::createTimeline(kFile);
  // The target is Image_1 itself, so its tracks have to match the target node and not just nodes
  // below it.
  otherGlow->runAction(second);
  second->gotoFrameAndPause(15);
  EXPECT_TRUE(otherGlow->isVisible());
  EXPECT_EQ(otherGlow->getColor().r, 128);
}

}  // namespace
