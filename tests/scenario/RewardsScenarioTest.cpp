// The end of a room and its rewards in the real game on a known sum: a bare
// play form stands in for the room's (in the room scene, over its background
// and the heroine) with its tools' use set to 7 gold, so the count, the
// doubling and the makeup room's to-photo-room button are checked without
// playing a whole room; then the hub's customer, gift box and lucky draw.
// RewardsPlayTest plays the same road through the real spa room.
#include <gtest/gtest.h>

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormTable.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/LuckyDraw.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UILuckyForm.h"
#include "anim/SkeletonAnimation.h"
#include "base/SettingsStore.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

class StandInRoomForm : public GameForm {
 public:
  StandInRoomForm() : GameForm(WINDOW_SPA) {}
  // As the rooms do: their page buttons go before the result.
  void TurnToJiesuanFormFuc() override {
    if (MenuControl* menu = getMenuControl()) menu->setRightBtnVisible(false);
    ShowJiesuanForm();
  }
};

class RewardsScenarioTest : public GameScenario {
 protected:
  static Player* player() { return EntityMgr::instance()->getPlayer(); }
  static reef::Scene* scene() { return reef::Director::instance().getRunningScene(); }

  static int goldOnDisk() {
    reef::SettingsStore disk;
    disk.open(reef::SettingsStore::instance().path());
    return disk.getInteger(Player::kTotalGoldKey, -1);
  }

  // Logo, title screen, a tap on the start button: the house hub.
  static void openHub(AutomationDriver& driver) {
    driver.wait(3);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    ASSERT_NO_FATAL_FAILURE(tapStart(driver));
    driver.wait(1.5);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
  }

  // The stand-in room with its tools used: 0 and 1 finished, 4 and 7 tried (7 gold).
  static StandInRoomForm* enterRoom(AutomationDriver& driver) {
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.frames(1);
    // The stand-in brings its own menu bar, as a room form does.
    if (auto* roomScene = dynamic_cast<GameScene*>(scene())) {
      if (MenuControl* menu = roomScene->getMenuControl()) menu->setVisible(false);
    }
    // The room's own play form goes, or it would end the room and count its gold first.
    for (WINDOW_ID id : {WINDOW_SPA, WINDOW_MAKEUP}) {
      if (Form* own = form(id)) own->removeFromParent();
    }
    driver.frames(1);
    auto* room = new StandInRoomForm();
    EXPECT_TRUE(room->init());
    room->autorelease();
    scene()->addChild(room, 3);
    player()->currentRoom = ROOM_MAKEUP;
    player()->setItemUse(0, ITEM_USE_DONE);
    player()->setItemUse(1, ITEM_USE_DONE);
    player()->setItemUse(4, ITEM_USE_PART);
    player()->setItemUse(7, ITEM_USE_PART);
    return room;
  }
};

TEST_F(RewardsScenarioTest, FromTheWellDonePopupThroughTheCoinsToACustomerAGiftBoxAndALuckyDraw) {
  setScreen(640, 960);
  play([&](AutomationDriver& driver) {
    openHub(driver);
    const int before = goldOnDisk() < 0 ? player()->totalGold : goldOnDisk();
    StandInRoomForm* room = enterRoom(driver);
    player()->missionItemApplied = true;

    // The finish button of a room shows the well-done popup.
    Form* wellDone = UIFactory::instance()->showWellDoneForm();
    ASSERT_NE(wellDone, nullptr);
    scene()->addChild(wellDone, formOrder(WINDOW_WELLDONE));
    driver.wait(1.0);
    ASSERT_TRUE(driver.tap("Button_next"));
    driver.wait(0.6);
    EXPECT_EQ(form(WINDOW_WELLDONE), nullptr);
    ASSERT_NE(room->getChildByTag(GameForm::kResultPanelTag), nullptr);
    EXPECT_EQ(room->getGoldEarned(), 14) << "7 gold of tools, doubled by the customer's wish";
    EXPECT_EQ(goldOnDisk(), before + 14) << "saved as soon as it is counted";
    driver.wait(4.6);  // the reporter comes and goes; then the coins fly
    driver.wait(4);
    EXPECT_EQ(goldOnDisk(), before + 14);

    // Every room is open now: back in the hub a customer comes, and a gift box drops in.
    player()->makeupRoomOpen = player()->photoRoomOpen = true;
    player()->saveRoomLockStatus();
    ASSERT_TRUE(driver.tap("Button_house"));
    driver.wait(1.0);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
    auto* hub = dynamic_cast<SelectForm*>(form(WINDOW_SELECT));
    ASSERT_NE(hub, nullptr);
    ASSERT_GE(player()->missionItemId, 0) << "a customer asks for something";
    driver.wait(6.0);
    ASSERT_NE(hub->getCustomerImage(), nullptr);
    EXPECT_TRUE(hub->getCustomerImage()->isVisible()) << "at her door once her dialog is over";
    ASSERT_NE(hub->getGiftBox(), nullptr) << "a video is ready: the gift box dropped";

    // The gift box's video, watched to the end, opens the lucky draw.
    driver.tapAt(windowPointOf(hub->getGiftBox(), {0, 60}));
    driver.wait(0.5);
    ASSERT_NE(form(WINDOW_VIDEO), nullptr);
    ASSERT_TRUE(driver.tap("Button_video"));
    EXPECT_EQ(countOf(hostCalls(), "playVideo BaoXiang"), 1u);
    EXPECT_EQ(hub->getGiftBox(), nullptr) << "the box goes when its video starts";
    EXPECT_TRUE(driver.video("0", "BaoXiang"));
    driver.wait(0.5);
    auto* lucky = dynamic_cast<UILuckyForm*>(form(WINDOW_LUCKY));
    ASSERT_NE(lucky, nullptr);
    ASSERT_TRUE(driver.tap("Button_3"));
    const LuckyPrize* prize = lucky->getChosenPrize();
    ASSERT_NE(prize, nullptr);
    const bool itemWon = prize->kind == LuckyPrize::kItem;
    const int item = prize->value;
    const int goldPrize = prize->kind == LuckyPrize::kGold ? prize->value : 0;
    EXPECT_EQ(goldOnDisk(), before + 14 + goldPrize) << "the prize is saved at the tap";
    driver.wait(3.0);
    driver.wait(7.0);
    EXPECT_EQ(form(WINDOW_LUCKY), nullptr) << "closed when the hub takes the prize";
    driver.wait(5.0);
    EXPECT_EQ(hub->getChildByTag(SelectForm::kPrizeMaskTag), nullptr) << "the hub is usable again";
    EXPECT_EQ(goldOnDisk(), before + 14 + goldPrize);
    if (itemWon) {
      reef::SettingsStore disk;
      disk.open(reef::SettingsStore::instance().path());
      EXPECT_TRUE(disk.getBool(Player::kSubMenuKeyPrefix + std::to_string(item), false));
    }
    EXPECT_EQ(errorsMentioning("result panel"), 0u);
    EXPECT_EQ(errorsMentioning("lucky draw"), 0u);
  });
}

}  // namespace
}  // namespace scenario
