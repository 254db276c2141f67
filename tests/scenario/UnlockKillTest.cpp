// An unlock is saved the moment a room earns it: the spa finished to its
// result and the game killed there, before any hub, keeps the makeup and
// dress rooms; the next hub opening plays their curtains and sound once, and
// the one after plays nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/HouseDoors.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "audio/RecordingAudioEngine.h"
#include "base/SettingsStore.h"
#include "scenario/RoomScenario.h"

namespace scenario {
namespace {

constexpr const char* kRoomUnlocked = "res/Sound/android/effect_roomjiesuo.ogg";
constexpr int kSpaPages = 8;

class UnlockKillTest : public RoomScenario {
 protected:
  static size_t plays(const std::string& file) {
    size_t count = 0;
    for (const reef::AudioCall& call : audio().calls())
      count += call.operation == "playEffect" && call.file == file;
    return count;
  }

  static SelectForm* hub() {
    return dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  }

  // From the title screen into the hub, and the curtains' time.
  static void openHub(reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    driver.wait(0.3f);
    ASSERT_NE(hub(), nullptr);
  }
};

TEST_F(UnlockKillTest, AGameKilledAtTheSpasResultKeepsTheUnlockAndTheHubPlaysItOnce) {
  // The first game, in a child process killed at the result.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    play([&](reef::AutomationDriver& driver) {
      enterRoom(driver, ROOM_SPA);
      for (int page = 0; page < kSpaPages; ++page) turnPage(driver, true);
      driver.wait(0.8f);  // the well-done popup grows in
      tapNode(driver, "Button_next");
      driver.wait(0.5f);
      // The result is up: killed here, before any hub (no exit, no flush).
      if (EntityMgr::instance()->getPlayer()->makeupRoomOpen) raise(SIGKILL);
      _exit(3);
    });
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child did not reach the result (exit " << WEXITSTATUS(status) << ")";

  // Relaunched on the same data.
  play([&](reef::AutomationDriver& driver) {
    EXPECT_TRUE(reef::SettingsStore::instance().getBool(Player::kMakeupEarnedKey, false));
    openHub(driver);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(SelectForm::isRoomLocked(ROOM_MAKEUP)) << "locked until its curtain opens";
    driver.wait(1.5f);
    EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_MAKEUP));
    EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_DRESS));
    EXPECT_EQ(hub()->getCurtain(ROOM_MAKEUP), nullptr);
    EXPECT_EQ(plays(kRoomUnlocked), 1u);
    EXPECT_TRUE(reef::SettingsStore::instance().getBool(Player::kMakeupLockKey, false));
  });
  // And once more: the unlock is not played again.
  play([&](reef::AutomationDriver& driver) {
    openHub(driver);
    if (HasFatalFailure()) return;
    driver.wait(1.5f);
    EXPECT_EQ(plays(kRoomUnlocked), 0u);
    EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_MAKEUP));
  });
}

}  // namespace
}  // namespace scenario
