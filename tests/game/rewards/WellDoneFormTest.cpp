// The well-done popup on the shipped layout: next posts the room's result
// at once, return starts the room again in the room scene and only closes it
// elsewhere, close only closes it, and the back key.
#include <gtest/gtest.h>

#include "GUI/FormTable.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/WellDoneForm.h"
#include "Support/Notifications.h"
#include "anim/ParticleSystem.h"
#include "game/GameTestSupport.h"
#include "game/rewards/RewardsTest.h"

namespace rewards_test {
namespace {

class WellDoneFormTest : public RewardsTest {
 protected:
  // Puts the popup into the running scene at its window's own z order and runs one frame. The
  // scene then holds it, and null comes back when the factory builds none, so callers assert
  // before tapping.
  Form* open() {
    Form* popup = UIFactory::instance()->showWellDoneForm();
    if (popup) {
      runningScene()->addChild(popup, formOrder(WINDOW_WELLDONE));
      runFrames(1);
    }
    return popup;
  }
};

TEST_F(WellDoneFormTest, OpensWithConfettiGlowAndPraise) {
  Form* popup = open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isKeyboardEnabled());
  reef::Node* confetti = reef::ui::seekNodeByName(popup, "Panel_sahua");
  ASSERT_NE(confetti, nullptr);
  // Exactly one child, and that child a particle system: a second burst added to the panel would
  // fail here.
  ASSERT_EQ(confetti->getChildren().size(), 1u);
  EXPECT_NE(dynamic_cast<reef::ParticleSystem*>(confetti->getChildren().front()), nullptr);
  EXPECT_FALSE(reef::ui::seekNodeByName(popup, "Panel_2")->isVisible());
  const std::vector<std::string> effects = filesOf("playEffect");
  EXPECT_NE(std::find(effects.begin(), effects.end(), "res/Sound/android/well_done.ogg"), effects.end());
  EXPECT_EQ(game_testing::errorLinesMentioning("well-done popup"), 0u);
}

TEST_F(WellDoneFormTest, NextPostsTheResultBeforeTheClosingAnimationEnds) {
  listen(notify::kRoomResult.text());
  Form* popup = open();
  ASSERT_NE(popup, nullptr);
  tap(popup, "Button_next");
  // The second tap comes while the popup is still shrinking. The count stays 1, both now and after
  // the animation, so a double tap cannot post the result twice.
  tap(popup, "Button_next");
  EXPECT_EQ(posts(notify::kRoomResult.text()), 1);
  EXPECT_EQ(live(WINDOW_WELLDONE), popup) << "still closing";
  EXPECT_FALSE(reef::ui::seekNodeByName(popup, "Panel_geceng")->isVisible());
  wait(0.6f);
  EXPECT_EQ(live(WINDOW_WELLDONE), nullptr);
  EXPECT_EQ(posts(notify::kRoomResult.text()), 1);
}

TEST_F(WellDoneFormTest, ReturnAndCloseOnlyCloseOutsideARoom) {
  listen(notify::kRoomResult.text());
  for (const char* button : {"Button_return", "Button_close"}) {
    // A fresh popup for each button, since the one before has closed by the end of its 0.6 s wait.
    Form* popup = open();
    ASSERT_NE(popup, nullptr) << button;
    tap(popup, button);
    wait(0.6f);
    EXPECT_EQ(live(WINDOW_WELLDONE), nullptr) << button;
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT) << button;
  }
  EXPECT_EQ(posts(notify::kRoomResult.text()), 0);
}

TEST_F(WellDoneFormTest, ReturnInTheRoomSceneStartsTheRoomAgain) {
  goTo(SCENE_GAME);
  auto* room = dynamic_cast<GameScene*>(runningScene());
  ASSERT_NE(room, nullptr);
  Form* heroine = room->getPersonLayer();
  ASSERT_NE(heroine, nullptr);
  // The name is a marker. A heroine built anew does not carry it, so a changed name shows the
  // restart although the room scene stays the same object.
  heroine->setName("heroine before");
  Form* popup = open();
  ASSERT_NE(popup, nullptr);
  tap(popup, "Button_return");
  // Read before any waiting: the tap only starts the closing, and the restart follows once that
  // has ended.
  EXPECT_EQ(room->getPersonLayer()->getName(), "heroine before") << "not before the popup has shrunk away";
  wait(0.6f);
  EXPECT_EQ(live(WINDOW_WELLDONE), nullptr);
  EXPECT_EQ(runningScene(), room) << "in place, no new scene";
  ASSERT_NE(room->getPersonLayer(), nullptr);
  EXPECT_NE(room->getPersonLayer()->getName(), "heroine before") << "the room was built again";
}

TEST_F(WellDoneFormTest, TheBackKeyClosesItInARoom) {
  goTo(SCENE_GAME);
  Form* popup = open();
  ASSERT_NE(popup, nullptr);
  pressBack();
  EXPECT_EQ(live(WINDOW_WELLDONE), nullptr);
  // The popup uses up the key press. If the press also reached the room behind it, a dialog could
  // open here.
  EXPECT_EQ(live(WINDOW_DIALOG), nullptr) << "one press, one thing";
}

}  // namespace
}  // namespace rewards_test
