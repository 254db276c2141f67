// Every screen switch finds its pictures preloaded: the frames of a switch
// (the frame that builds the new screen and the two after it, which finish
// the old one's clean-up) decode no picture on the main thread. A picture
// missing from the screen's preload list shows here by name.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/LoadingForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GUI/WindowId.h"
#include "SceneManager.h"
#include "render/TextureCache.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

constexpr int kSwitchFrames = 3;

class SwitchFrameDecodeTest : public GameScenario {
 protected:
  // Runs frames until the scene is `wanted` (at most `seconds`), then
  // checks the switch's frames decoded nothing on the main thread.
  void expectPreloadedSwitch(AutomationDriver& driver, ESceneID wanted, float seconds, const char* what) {
    reef::TextureCache& cache = reef::TextureCache::instance();
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && sceneId() != wanted; ++frame) {
      const uint64_t before = cache.mainThreadDecodes();
      driver.frames(1);
      if (sceneId() != wanted) {
        noteDecodes(before, what, "before the switch");
        continue;
      }
      for (int after = 1; after < kSwitchFrames; ++after) driver.frames(1);
      EXPECT_EQ(cache.mainThreadDecodes(), before)
          << what << ": the switch decoded " << cache.mainThreadDecodes() - before
          << " picture(s) on the main thread:" << latest(cache.mainThreadDecodes() - before);
    }
    ASSERT_EQ(sceneId(), wanted) << what;
  }

  // The names of the latest `count` main-thread decodes.
  static std::string latest(uint64_t count) {
    const auto& names = reef::TextureCache::instance().latestMainThreadDecodes();
    std::string text;
    for (size_t i = names.size() > count ? names.size() - count : 0; i < names.size(); ++i) {
      const size_t res = names[i].rfind("/res/");
      text += " " + names[i].substr(res == std::string::npos ? 0 : res + 1);
    }
    return text;
  }

  // Decodes on the way to a switch are not the switch's; they are listed.
  static void noteDecodes(uint64_t before, const char* what, const char* when) {
    const reef::TextureCache& cache = reef::TextureCache::instance();
    if (cache.mainThreadDecodes() != before)
      std::printf("%s, %s: decoded on the main thread:%s\n", what, when,
                  latest(cache.mainThreadDecodes() - before).c_str());
  }

  // These frames run faster than the real pace, so the loading screen's
  // 3 s are over before the decoder thread could have decoded the room: the
  // test waits for it here, as the real pace would (a loaded machine may take a while).
  static void waitForTheDecoder() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (reef::TextureCache::instance().preloadsUndecoded() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    ASSERT_EQ(reef::TextureCache::instance().preloadsUndecoded(), 0u) << "the decoder never finished";
  }

  static void waitForPreloads(AutomationDriver& driver) {
    for (int frame = 0; frame < 60 * 60 && reef::TextureCache::instance().preloadsPending(); ++frame)
      driver.frames(1);
  }

  static void tapDoor(AutomationDriver& driver, int room) {
    auto* hub = dynamic_cast<SelectForm*>(form(WINDOW_SELECT));
    ASSERT_NE(hub, nullptr);
    if (hub->getMissionLayer() && hub->getMissionLayer()->isVisible()) {
      tapNode(driver, "Panel_geceng");  // the customer's request, ended as a child ends it
      driver.wait(2.5f);
    }
    reef::ui::ImageView* door = hub->getDoor(room);
    ASSERT_NE(door, nullptr);
    const reef::Size size = door->getContentSize();
    driver.tapAt(windowPointOf(door, {size.width / 2, size.height / 2}));
  }

  // The room's end: its result panel (which preloads the hub), the coins
  // counted in, then the house button's switch back to the hub.
  void finishRoomAndGoBack(AutomationDriver& driver, const char* what) {
    auto* room = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene());
    ASSERT_TRUE(room && room->getGameForm());
    room->getGameForm()->ShowJiesuanForm();
    driver.wait(3);
    waitForPreloads(driver);
    tapNode(driver, "Button_house");
    expectPreloadedSwitch(driver, SCENE_SELECT, 5, what);
    driver.wait(3);
  }

  void throughTheDoor(AutomationDriver& driver, int room, const char* toLoading, const char* toRoom) {
    ASSERT_NO_FATAL_FAILURE(tapDoor(driver, room));
    // The door's turn, then the loading screen (a form over the hub), then the room.
    driver.wait(SelectForm::kTurnDelay + 0.2f);
    EXPECT_NE(UIManager::instance()->findForm(WINDOW_LOADING), nullptr) << toLoading;
    waitForTheDecoder();
    expectPreloadedSwitch(driver, SCENE_GAME, LoadingForm::kRoomDelay + 1, toRoom);
    driver.wait(2);
  }
};

TEST_F(SwitchFrameDecodeTest, EverySwitchOfARoundThroughTheRoomsFindsItsPicturesDecoded) {
  play([&](AutomationDriver& driver) {
    expectPreloadedSwitch(driver, SCENE_HOME, 5, "logo to title screen");
    driver.wait(1);
    waitForPreloads(driver);
    Player* player = EntityMgr::instance()->getPlayer();
    player->makeupRoomOpen = player->photoRoomOpen = true;
    ASSERT_NO_FATAL_FAILURE(tapStart(driver));
    expectPreloadedSwitch(driver, SCENE_SELECT, 6, "title screen to hub");
    driver.wait(4);
    for (const int room : {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}) {
      SCOPED_TRACE("room " + std::to_string(room));
      player->customerId = ROLE_CUSTOMER_0;
      waitForPreloads(driver);
      ASSERT_NO_FATAL_FAILURE(
          throughTheDoor(driver, room, "hub to loading screen", "loading screen to room"));
      ASSERT_NO_FATAL_FAILURE(finishRoomAndGoBack(driver, "room's result to hub"));
    }
  });
}

}  // namespace
}  // namespace scenario
