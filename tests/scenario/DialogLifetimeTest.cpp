// Message boxes that close while the back key and other boxes come and go:
// a closing box takes no further answer, and no answer reaches a box or a
// form that has gone.
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/DialogBase.h"
#include "GUI/UIManager.h"
#include "base/Log.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

class DialogLifetimeTest : public GameScenario {
 protected:
  void SetUp() override {
    GameScenario::SetUp();
    setScreen(640, 960);
  }

  // Past the logo, straight into the spa room, as `--demo room spa` starts.
  static void enterSpa(AutomationDriver& driver) {
    driver.wait(3.2f);
    Player* profile = player();
    ASSERT_NE(profile, nullptr);
    profile->customerId = ROLE_CUSTOMER_0;
    profile->currentRoom = ROOM_SPA;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.frames(1);
    ASSERT_EQ(sceneId(), SCENE_GAME);
  }

  static DialogBase* box() { return dynamic_cast<DialogBase*>(form(WINDOW_DIALOG)); }
};

// The back key asks whether to leave; a failed video puts "the video is not
// ready" on top; the back key closes that; No on the question. Six frames
// later, while the question still shrinks, the back key again, then a tap
// where No was. Under the address sanitizer an answer that reaches the
// first, freed question aborts the run.
//
// The taps at (425, 320) are the No button at 640 x 960.
TEST_F(DialogLifetimeTest, ABackPressWhileAQuestionClosesIsSpentOnItAndNothingReachesItAfterwards) {
  play([&](AutomationDriver& driver) {
    enterSpa(driver);
    ASSERT_EQ(driver.runScript("wait 3\n"
                               "key back\n"
                               "wait 1\n"
                               "video 7 BaoXiang\n"
                               "frames 3\n"
                               "key back\n"
                               "wait 1\n"),
              0);
    // Every step runs whatever the checks find, so that a freed box is reached.
    EXPECT_TRUE(box() && !box()->isClosing()) << "with the notice gone, the question is the open box again";
    ASSERT_EQ(driver.runScript("tap 425 320\nframes 6\n"), 0);
    EXPECT_TRUE(box() && box()->isClosing()) << "No was taken; the question shrinks";
    ASSERT_EQ(driver.runScript("key back\nwait 1\n"), 0);
    EXPECT_EQ(box(), nullptr) << "the press was spent on the closing question, which then went";
    ASSERT_EQ(driver.runScript("tap 425 320\nwait 1\n"), 0);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(sceneId(), SCENE_GAME) << "No was the answer: the child stays in the room";
  });
}

}  // namespace
}  // namespace scenario
