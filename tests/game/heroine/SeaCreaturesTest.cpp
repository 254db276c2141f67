// The sea creatures around the heroine: who may appear together, their
// touch reaction and exit, and touches that reach what lies below.
#include <cstdlib>

#include "HeroineTest.h"
#include "anim/SkeletonAnimation.h"
#include "input/EventDispatcher.h"
#include "ui/Button.h"

namespace heroine_testing {
namespace {

// Also used to check that the sea is empty. A creature missing from this list could be on screen
// without those checks noticing.
constexpr SeaCreature kAll[] = {SeaCreature::Turtle, SeaCreature::Jellyfish, SeaCreature::Yu03,
                                SeaCreature::Crab,   SeaCreature::Yu01,      SeaCreature::Yu02};

// Shows the heroine in the dress room and controls chance through std::srand, because the layer
// draws its creatures from std::rand. Tests first bring up the creature they need with
// drawUntil(), then let time pass or send touches through the real dispatcher. A swimmer may have
// company from another group.
class SeaCreaturesTest : public HeroineTest {
 protected:
  void SetUp() override {
    HeroineTest::SetUp();
    // A fatal failure in the base setup ends only that function, so this one checks for itself and
    // shows nobody when there is no audio.
    if (!audio) return;
    person = showHeroine(ROOM_DRESS);
    ASSERT_NE(person, nullptr);
  }

  // Draws rounds from successive seeds, on an empty sea each, until `creature`
  // swims; false if it never does.
  bool drawUntil(SeaCreature creature) {
    for (unsigned seed = 1; seed < 500; ++seed) {
      // Clearing first matters: a creature still on screen would block others of its group, and
      // the result would depend on earlier rounds. The seeds start at 1 on each call, so the same
      // creature is found by the same seed every time.
      person->hideFishAnimation();
      std::srand(seed);
      person->showFishAni();
      if (person->getCreature(creature)) return true;
    }
    return false;
  }

  static std::string animationOf(reef::SkeletonAnimation* creature) {
    return creature && creature->getCurrent(0) ? creature->getCurrent(0)->animationName() : "";
  }

  // A touch at the creature's middle, in window coordinates.
  static bool touch(reef::Node* creature, int id = 1) {
    const Vec2 at = creature->convertToWorldSpace({0, 0});
    auto& dispatcher = reef::Director::instance().getEventDispatcher();
    const bool taken = dispatcher.dispatchTouch(reef::TouchPhase::Began, id, at);
    // The touch is ended whether or not it was taken, so the id is free for the next touch. The
    // result concerns the beginning alone.
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, id, at);
    return taken;
  }

  PersonLayer* person = nullptr;
};

TEST_F(SeaCreaturesTest, EveryCreatureSwimsOnTheLayoutRootWithItsAnimation) {
  for (SeaCreature creature : kAll) {
    ASSERT_TRUE(drawUntil(creature)) << seaCreatureKind(creature).animation;
    reef::SkeletonAnimation* node = person->getCreature(creature);
    EXPECT_EQ(node->getParent(), person->getnode());
    EXPECT_EQ(animationOf(node), seaCreatureKind(creature).animation);
    EXPECT_EQ(node->getLocalZOrder(), seaCreatureKind(creature).zOrder);
  }
  person->hideFishAnimation();
  for (SeaCreature creature : kAll) EXPECT_EQ(person->getCreature(creature), nullptr);
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

// With yu01 on screen, neither the turtle nor yu03 may join it, nor a second yu01. Crab and yu02
// form another group: one of them may come, but not both.
TEST_F(SeaCreaturesTest, AGroupSendsOneCreatureAtATime) {
  bool crabCame = false;
  for (unsigned seed = 1; seed < 200; ++seed) {
    ASSERT_TRUE(drawUntil(SeaCreature::Yu01));
    reef::SkeletonAnimation* fish = person->getCreature(SeaCreature::Yu01);
    for (int round = 0; round < 3; ++round) {
      // Three rounds on a factor of 7 never repeat a seed: seed 1 uses 7, 8 and 9, seed 2 uses 14,
      // 15 and 16.
      std::srand(seed * 7 + round);
      person->showFishAni();
      EXPECT_EQ(person->getCreature(SeaCreature::Yu01), fish) << "no second yu01, seed " << seed;
      EXPECT_EQ(person->getCreature(SeaCreature::Turtle), nullptr) << "seed " << seed;
      EXPECT_EQ(person->getCreature(SeaCreature::Yu03), nullptr) << "seed " << seed;
      EXPECT_FALSE(person->getCreature(SeaCreature::Crab) && person->getCreature(SeaCreature::Yu02));
      // Without this, the test would also pass if yu01 blocked everything, since an empty group
      // never has two creatures in it.
      crabCame |= person->getCreature(SeaCreature::Crab) != nullptr;
    }
  }
  EXPECT_TRUE(crabCame) << "the other group is free";
}

TEST_F(SeaCreaturesTest, SwimmersCrossTheScreenAndLeave) {
  ASSERT_TRUE(drawUntil(SeaCreature::Yu01));
  reef::SkeletonAnimation* fish = person->getCreature(SeaCreature::Yu01);
  EXPECT_FLOAT_EQ(fish->getPositionX(), 800 * SUP_SCALE_X);
  const float startY = fish->getPositionY();
  EXPECT_EQ(static_cast<int>(startY) % 100, 0);
  runSeconds(2.5f);
  // From 800 to -100 is 900 units in 5 s, so after 2.5 s it is at 350. At 180 units per second the
  // tolerance of 3 is about one frame at 60 frames per second.
  EXPECT_NEAR(fish->getPositionX(), (800 + -100) / 2.0f, 3.0f) << "halfway in 5 s";
  runSeconds(2.6f);
  EXPECT_EQ(person->getCreature(SeaCreature::Yu01), nullptr) << "removed at the far side";
}

TEST_F(SeaCreaturesTest, CreaturesComeEveryFifteenSecondsWhileShown) {
  person->showFishAnimation();
  std::srand(3);
  auto anyOnScreen = [this] {
    for (SeaCreature creature : kAll)
      if (person->getCreature(creature)) return true;
    return false;
  };
  runSeconds(14.9f);
  EXPECT_FALSE(anyOnScreen()) << "the first draw is 15 s after the call";
  bool seen = false;
  // The probes fall 14.9 s after a draw. By then a five-second swimmer such as yu01 has left
  // again, while the jellyfish, which needs 20 s, is still rising. One round may thus show
  // nothing, and several are tried.
  for (int round = 0; round < 8 && !seen; ++round) {
    runSeconds(15);
    seen = anyOnScreen();
  }
  EXPECT_TRUE(seen);
  person->hideFishAnimation();
  EXPECT_FALSE(anyOnScreen());
  // Spans two full intervals of 15 s, so a timer that was still running would have drawn again.
  runSeconds(31);
  EXPECT_FALSE(anyOnScreen()) << "no more draws";
}

// The reaction ends between 0.5 and 0.9 s after the touch, and the exit then takes 3 s. So the
// fish must still be there at 0.9 + 2.5 = 3.4 s and be gone at 3.9 s.
TEST_F(SeaCreaturesTest, ATouchedFishReactsOnceThenSwimsToWhereItWasHeading) {
  ASSERT_TRUE(drawUntil(SeaCreature::Yu03));
  reef::SkeletonAnimation* fish = person->getCreature(SeaCreature::Yu03);
  runSeconds(2);  // well on screen
  EXPECT_TRUE(touch(fish));
  EXPECT_EQ(animationOf(fish), "yu03_hudong");
  const Vec2 stopped = fish->getPosition();
  runSeconds(0.5f);
  EXPECT_EQ(fish->getPosition(), stopped) << "it stops for its reaction";
  runSeconds(0.4f);
  EXPECT_EQ(animationOf(fish), "yu03") << "then swims on";
  EXPECT_LT(fish->getPositionX(), stopped.x) << "out towards its target";
  // The result is ignored on purpose; what counts is that the reaction doesn't start again and
  // delay the exit.
  touch(fish);
  EXPECT_EQ(animationOf(fish), "yu03") << "a second touch during its exit does nothing";
  runSeconds(2.5f);
  ASSERT_EQ(person->getCreature(SeaCreature::Yu03), fish);
  runSeconds(0.5f);
  EXPECT_EQ(person->getCreature(SeaCreature::Yu03), nullptr) << "gone 3 s after its reaction";
}

TEST_F(SeaCreaturesTest, EachCreatureHasItsReactionAndExitTime) {
  struct Case {
    SeaCreature creature;
    const char* reaction;
    const char* afterwards;
    float exitSeconds;
  };
  // yu01 and the turtle dash off in 0.5 s, still in their reaction animation. yu02 returns to its
  // swimming animation for a 3 s exit, and the crab goes on snapping during its own.
  const std::vector<Case> cases = {{SeaCreature::Yu01, "yu01_hudong", "yu01_hudong", 0.5f},
                                   {SeaCreature::Yu02, "yu02_hudong", "yu02", 3.0f},
                                   {SeaCreature::Turtle, "haigui_hudong", "haigui_hudong", 0.5f},
                                   {SeaCreature::Crab, "pangxie_hudong", "pangxie_hudong", 3.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(drawUntil(c.creature)) << c.reaction;
    reef::SkeletonAnimation* node = person->getCreature(c.creature);
    runSeconds(1);
    ASSERT_TRUE(touch(node));
    EXPECT_EQ(animationOf(node), c.reaction);
    // The reaction's length, then the exit.
    const float reaction = node->getCurrent(0)->animation().duration();
    runSeconds(reaction + 0.05f);
    EXPECT_EQ(animationOf(node), c.afterwards) << c.reaction;
    ASSERT_EQ(person->getCreature(c.creature), node) << c.reaction;
    runSeconds(c.exitSeconds);
    EXPECT_EQ(person->getCreature(c.creature), nullptr)
        << c.reaction << " leaves in " << c.exitSeconds << " s";
    person->hideFishAnimation();
  }
}

// Two lengths plus 0.05 s lie inside the third snap, three plus 0.05 s just behind it. The crab is
// removed 3 s after the first snap, so the last check depends on two snaps fitting into that time.
TEST_F(SeaCreaturesTest, TheCrabSnapsThreeTimes) {
  ASSERT_TRUE(drawUntil(SeaCreature::Crab));
  reef::SkeletonAnimation* crab = person->getCreature(SeaCreature::Crab);
  runSeconds(1);
  ASSERT_TRUE(touch(crab));
  const float once = crab->getCurrent(0)->animation().duration();
  runSeconds(once * 2 + 0.05f);
  EXPECT_EQ(animationOf(crab), "pangxie_hudong") << "still snapping while it leaves";
  runSeconds(once);
  EXPECT_EQ(animationOf(crab), "pangxie");
}

TEST_F(SeaCreaturesTest, TouchesMissingEveryCreatureChangeNothing) {
  ASSERT_TRUE(drawUntil(SeaCreature::Yu02));
  reef::SkeletonAnimation* fish = person->getCreature(SeaCreature::Yu02);
  runSeconds(1);
  auto& dispatcher = reef::Director::instance().getEventDispatcher();
  const Vec2 far = fish->convertToWorldSpace({0, 0}) + Vec2(0, 300);
  dispatcher.dispatchTouch(reef::TouchPhase::Began, 1, far);
  dispatcher.dispatchTouch(reef::TouchPhase::Ended, 1, far);
  EXPECT_EQ(animationOf(fish), "yu02");
  // The unchanged animation alone could hide a stopped fish, so its movement is checked too.
  EXPECT_GT(fish->getNumberOfRunningActions(), 0u) << "still swimming";
}

TEST_F(SeaCreaturesTest, TheJellyfishRisesAndTakesNoTouches) {
  ASSERT_TRUE(drawUntil(SeaCreature::Jellyfish));
  reef::SkeletonAnimation* jelly = person->getCreature(SeaCreature::Jellyfish);
  EXPECT_FLOAT_EQ(jelly->getPositionY(), -100 * SUP_SCALE_Y);
  runSeconds(10);
  // It rises from -100 to 1000 in 20 s and is at 450 after half of that.
  EXPECT_NEAR(jelly->getPositionY(), (1000 - 100) / 2.0f, 3.0f);
  touch(jelly);
  EXPECT_EQ(animationOf(jelly), "shuimu");
  runSeconds(10.1f);
  EXPECT_EQ(person->getCreature(SeaCreature::Jellyfish), nullptr);
}

TEST_F(SeaCreaturesTest, ATouchOnACreatureStillReachesTheButtonBelow) {
  int presses = 0;
  auto* button = reef::ui::Button::create("res/common/common_button_ok.png");
  button->addTouchEventListener([&](reef::Ref*, reef::ui::Widget::TouchEventType type) {
    // Counts the beginning of a press only, as the helper also sends the end of the touch.
    presses += type == reef::ui::Widget::TouchEventType::Began;
  });
  scene->addChild(button, 0);  // under the heroine
  ASSERT_TRUE(drawUntil(SeaCreature::Yu01));
  reef::SkeletonAnimation* fish = person->getCreature(SeaCreature::Yu01);
  // The fish is halted so that it is still over the button when the touch comes, one frame after
  // the button has been placed under it.
  fish->stopAllActions();
  button->setPosition(fish->convertToWorldSpace({0, 0}));
  runFrames(1);
  touch(fish);
  EXPECT_EQ(animationOf(fish), "yu01_hudong");
  EXPECT_EQ(presses, 1) << "the heroine never swallows a touch";
}

}  // namespace
}  // namespace heroine_testing
