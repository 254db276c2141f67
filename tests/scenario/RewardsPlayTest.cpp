// A child's whole road to the rewards in the real game: from a profile with
// every room open, the hub's customer waits at the spa door with her wish;
// the spa room is played from its first page to its last with real touches,
// her wish among the variants; the well-done popup leads to the result,
// whose gold (doubled for the wish) is on disk before the coins have flown;
// back in the hub the gift box's video opens a lucky draw, whose prize is on
// disk at the tap. Screenshots go to $LAGOONA_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/SpaForm.h"
#include "GUI/LuckyDraw.h"
#include "GUI/SelectForm.h"
#include "GUI/UILuckyForm.h"
#include "GUI/UIManager.h"
#include "anim/SkeletonAnimation.h"
#include "base/SettingsStore.h"
#include "scenario/RoomScenario.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

constexpr const char* kWishBubble = "res/common/common_demand.png";
constexpr const char* kWishGranted = "res/common/common_demand_duigou.png";

SpaForm* spa() { return dynamic_cast<SpaForm*>(UIManager::instance()->findForm(WINDOW_SPA)); }
SelectForm* hub() { return dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT)); }

class RewardsPlayTest : public RoomScenario {
 protected:
  // A player who has opened every room and saved some gold.
  void startWithEveryRoomOpen(int gold) {
    std::ofstream(dataDir() + "/settings.json")
        << R"({"version": 1, "values": {"MakeupLock": {"bool": true}, "CameraLock": {"bool": true},)"
        << R"( "TotalGoldSum": {"int": )" << gold << "}}}\n";
  }

  // The settings file as the next launch would read it.
  static int goldOnDisk() {
    reef::SettingsStore disk;
    disk.open(reef::SettingsStore::defaultPath());
    return disk.getInteger(Player::kTotalGoldKey, -1);
  }
  static bool flagOnDisk(const std::string& key) {
    reef::SettingsStore disk;
    disk.open(reef::SettingsStore::defaultPath());
    return disk.getBool(key, false);
  }

  static std::string goldShown(MenuControl* bar) {
    return bar && bar->getGoldLabel() ? bar->getGoldLabel()->getString() : "(no gold counter)";
  }

  // The title screen's start button, then the hub's opening.
  static void openHubFromTitle(AutomationDriver& driver) {
    tapNode(driver, "Panel_start");
    driver.wait(1.5f);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
    ASSERT_NE(hub(), nullptr);
  }

  // The back key leads to the title screen, its start button to a new opening,
  // until the customer comes to the spa door.
  static void openHubUntilTheCustomerWantsTheSpa(AutomationDriver& driver) {
    driver.wait(3.2f);
    openHubFromTitle(driver);
    for (int opening = 0; profile().missionRoom != ROOM_SPA && opening < 6; ++opening) {
      driver.keyBack();
      driver.wait(0.5f);
      ASSERT_EQ(sceneId(), SCENE_HOME);
      openHubFromTitle(driver);
    }
    ASSERT_EQ(profile().missionRoom, ROOM_SPA) << "no customer for the spa in six openings";
  }

  // Her dialog talks, then she waits at her door; a tap ends the talk sooner.
  static void letTheCustomerReachHerDoor(AutomationDriver& driver) {
    if (hub()->getMissionLayer() && hub()->getMissionLayer()->isVisible()) {
      driver.wait(1.0f);
      tapNode(driver, "Panel_geceng");
    }
    driver.wait(2.6f);
    ASSERT_NE(hub()->getCustomerImage(), nullptr);
    EXPECT_TRUE(hub()->getCustomerImage()->isVisible());
    EXPECT_FALSE(hub()->getMissionLayer()->isVisible()) << "the hub takes touches again";
  }

  // A visible picture of the heroine (her wish bubble, its check mark).
  static bool heroineShows(const std::string& file) {
    const std::function<bool(reef::Node*)> shows = [&](reef::Node* node) {
      if (!node->isVisible()) return false;
      const auto* image = dynamic_cast<const reef::ui::ImageView*>(node);
      if (image && image->getRenderFile() == file) return true;
      return std::any_of(node->getChildren().begin(), node->getChildren().end(), shows);
    };
    Form* heroine = form(WINDOW_PERSON);
    return heroine && shows(heroine);
  }

  // The tool that carries a sub-menu entry on its page.
  static int toolOfEntry(int subMenuId) {
    const ItemList* items = profile().getItemList();
    for (int type = 0; items && type < kItemTypeCount; ++type) {
      const Item* record = items->getItemByID(type);
      if (record && record->isMultiple && tool(type) &&
          std::count(record->iconResIds.begin(), record->iconResIds.end(), subMenuId))
        return type;
    }
    return -1;
  }

  // Picks the variant as a child does: a locked one is unlocked first (a
  // video watched to the end, or gold on the buy tip), then tapped again
  // when the unlock does not apply it.
  static void pickVariant(AutomationDriver& driver, int type, int subMenuId) {
    chooseVariant(driver, type, subMenuId);
    if (form(WINDOW_VIDEO)) {
      tapNode(driver, "Button_video");
      ASSERT_TRUE(driver.video("0", "ItemVideo"));
      driver.wait(0.6f);
      EXPECT_TRUE(profile().GetVideoSubMenuItemStatusByID(subMenuId));
      chooseVariant(driver, type, subMenuId);
    } else if (form(WINDOW_BUY_TIP)) {
      tapNode(driver, "Button_yes");
      driver.wait(2.5f);  // the congratulation shows and goes
      EXPECT_TRUE(profile().GetSubMenuItemStatusByID(subMenuId));
    }
    EXPECT_EQ(form(WINDOW_VIDEO), nullptr);
    EXPECT_EQ(form(WINDOW_BUY_TIP), nullptr);
  }

  // What the tools' use is worth now: Coin_C for a finished tool, Coin_DNC for a tried one.
  static int toolsWorth() {
    int gold = 0;
    const ItemList* items = profile().getItemList();
    for (int type = 0; items && type < kItemTypeCount; ++type) {
      const Item* record = items->getItemByID(type);
      if (!record) continue;
      if (useOf(type) == ITEM_USE_DONE) gold += record->coinCompleted;
      if (useOf(type) == ITEM_USE_PART) gold += record->coinUsed;
    }
    return gold;
  }

  // Every page of the spa room, each tool on its blemishes (the order the
  // room wants: lather before rinsing, foam before the sponge); the wished
  // entry is picked on its page, before its tool is used.
  static void playTheSpa(AutomationDriver& driver, int wish, int wishTool, int wishPage) {
    const auto pickWishOn = [&](int page) {
      if (page != wishPage) return;
      EXPECT_TRUE(heroineShows(kWishBubble)) << "her wish shows on its page";
      EXPECT_FALSE(heroineShows(kWishGranted));
      pickVariant(driver, wishTool, wish);
      EXPECT_TRUE(heroineShows(kWishGranted)) << "the check mark on her wish";
    };
    const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
    useToolOnEach(driver, ITEM_TYPE_XIFAYE, foam);
    useToolOnEach(driver, ITEM_TYPE_TOOL_1, foam);
    driver.wait(0.6f);

    turnPage(driver, true);
    const std::vector<MonsterBase*> cream = ofType(blemishesOf(ITEM_TYPE_HUFASU), MONSTER_TYPE_PAOMO_0);
    useToolOnEach(driver, ITEM_TYPE_HUFASU, cream);
    useToolOnEach(driver, ITEM_TYPE_TOOL_3, cream);
    driver.wait(0.6f);

    turnPage(driver, true);
    const std::vector<MonsterBase*> drops = blemishesOf(ITEM_TYPE_CHUIFENGJI);
    useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, drops);
    if (!drops.empty()) {
      useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, {drops[0]});
      useToolOnEach(driver, ITEM_TYPE_HAIR, {drops[0]});
    }

    turnPage(driver, true);
    useToolOnEach(driver, ITEM_TYPE_XIMIANNAI, blemishesOf(ITEM_TYPE_XIMIANNAI));
    useToolOnEach(driver, ITEM_TYPE_TOOL_7, blemishesOf(ITEM_TYPE_TOOL_7));
    useToolOnEach(driver, ITEM_TYPE_TOOL_8,
                  twice(ofType(blemishesOf(ITEM_TYPE_TOOL_8), MONSTER_TYPE_SHUIZI_6)), 1.1f);

    turnPage(driver, true);
    useToolOnEach(driver, ITEM_TYPE_ZHENGLIAN, lowestFirst(blemishesOf(ITEM_TYPE_ZHENGLIAN)));
    const std::vector<MonsterBase*> pimples = blemishesOf(ITEM_TYPE_QUDOU_10);
    useToolOnEach(driver, ITEM_TYPE_QUDOU_10, pimples);
    useToolOnEach(driver, ITEM_TYPE_QUDOU_11, twice(pimples), 1.1f);
    useToolOnEach(driver, ITEM_TYPE_TOOL_12, twice(blemishesOf(ITEM_TYPE_TOOL_12)), 1.1f);

    turnPage(driver, true);
    ASSERT_EQ(spa()->getCurrentPage(), 5);
    pickWishOn(5);
    const std::vector<MonsterBase*> spots = blemishesOf(ITEM_TYPE_TIEPIAN_13);
    for (MonsterBase* spot : spots) useToolOnEach(driver, ITEM_TYPE_TIEPIAN_13, {spot});
    useToolOnEach(driver, ITEM_TYPE_TOOL_15, blemishesOf(ITEM_TYPE_TOOL_15));
    driver.wait(5.0f);

    turnPage(driver, true);
    pickWishOn(6);
    useToolOnEach(driver, ITEM_TYPE_TOOL_16, blemishesOf(ITEM_TYPE_TOOL_16));
    paintOver(driver, ITEM_TYPE_TOOL_17, blemishesOf(ITEM_TYPE_TOOL_17), 24);

    turnPage(driver, true);
    for (int round = 0; round < 4 && !blemishesOf(ITEM_TYPE_TOOL_18).empty(); ++round)
      useToolOnEach(driver, ITEM_TYPE_TOOL_18, blemishesOf(ITEM_TYPE_TOOL_18), 1.1f);
    useToolOnEach(driver, ITEM_TYPE_TOOL_19, blemishesOf(ITEM_TYPE_TOOL_19), 1.1f);
    ASSERT_EQ(spa()->getCurrentPage(), SpaForm::kPageCount - 1);
  }
};

TEST_F(RewardsPlayTest, ACustomersWishDoublesTheSpasGoldAndTheGiftBoxsDrawIsSavedAtTheTap) {
  constexpr int kStartGold = 200;
  startWithEveryRoomOpen(kStartGold);
  play([&](AutomationDriver& driver) {
    // The hub: a customer at the spa door, her wish in her bubble.
    openHubUntilTheCustomerWantsTheSpa(driver);
    if (HasFatalFailure()) return;
    const int wish = profile().missionItemId;
    const ItemSubMenu* wished = profile().getItemSubMenuList()->getItemSubMenuByID(wish);
    ASSERT_NE(wished, nullptr);
    EXPECT_EQ(wished->room, ROOM_SPA);
    reef::ui::ImageView* customer = hub()->getCustomerImage();
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->getParent(), hub()->getDoor(ROOM_SPA));
    shot(driver, "mission_dialog");
    letTheCustomerReachHerDoor(driver);
    if (HasFatalFailure()) return;
    shot(driver, "mission");
    EXPECT_EQ(profile().totalGold, kStartGold);

    // Her door leads into the spa room.
    tapNode(driver, "Image_spa");
    driver.wait(4.5f);  // the loading screen, the room's entry ripple
    ASSERT_EQ(sceneId(), SCENE_GAME);
    ASSERT_NE(spa(), nullptr);
    EXPECT_EQ(profile().currentRoom, ROOM_SPA);
    const int wishTool = toolOfEntry(wish);
    ASSERT_NE(wishTool, -1) << "no spa tool carries entry " << wish;

    playTheSpa(driver, wish, wishTool, wished->page);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(profile().missionItemApplied) << "her wish " << wish << " was picked";
    for (int type :
         {ITEM_TYPE_XIFAYE, ITEM_TYPE_TOOL_1, ITEM_TYPE_CHUIFENGJI, ITEM_TYPE_HAIR, ITEM_TYPE_XIMIANNAI,
          ITEM_TYPE_TOOL_8, ITEM_TYPE_QUDOU_11, ITEM_TYPE_TOOL_12, ITEM_TYPE_TIEPIAN_13, ITEM_TYPE_TOOL_15,
          ITEM_TYPE_TOOL_16, ITEM_TYPE_TOOL_17, ITEM_TYPE_TOOL_18, ITEM_TYPE_TOOL_19})
      EXPECT_NE(useOf(type), ITEM_USE_NONE) << "tool " << type << " did its work";

    // Right on the last page: well done; its next button: the result.
    turnPage(driver, true);
    ASSERT_NE(form(WINDOW_WELLDONE), nullptr);
    driver.wait(1.0f);
    shot(driver, "well_done");
    const int worth = toolsWorth();
    ASSERT_GT(worth, 0);
    const int goldBefore = goldOnDisk();
    MenuControl* bar = spa()->getMenuControl();
    ASSERT_TRUE(driver.tap("Button_next"));
    ASSERT_NE(spa()->getChildByTag(GameForm::kResultPanelTag), nullptr);
    EXPECT_EQ(spa()->getGoldEarned(), worth * 2) << "the tools' worth, doubled by her wish";
    EXPECT_EQ(goldOnDisk(), goldBefore + worth * 2) << "saved the moment it is counted";
    EXPECT_EQ(goldShown(bar), std::to_string(goldBefore)) << "the counter waits for the coins";
    reef::Node* reporter =
        reef::ui::seekNodeByName(spa()->getChildByTag(GameForm::kResultPanelTag), "Image_reporter");
    ASSERT_NE(reporter, nullptr);
    EXPECT_TRUE(reporter->isVisible()) << "the reporter comes for a doubled reward";
    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_WELLDONE), nullptr);
    driver.wait(4.6f);  // the reporter comes, flashes and goes; the coins fly
    ASSERT_NE(spa()->getChildByTag(GameForm::kCoinTagBase + worth * 2 - 1), nullptr) << "coins still flying";
    EXPECT_EQ(goldOnDisk(), goldBefore + worth * 2);
    shot(driver, "result");
    driver.wait(0.1f * worth * 2 + 1.5f);
    EXPECT_EQ(spa()->getChildByTag(GameForm::kCoinTagBase + worth * 2 - 1), nullptr) << "every coin arrived";
    EXPECT_EQ(goldShown(bar), std::to_string(goldBefore + worth * 2));
    EXPECT_EQ(goldOnDisk(), goldBefore + worth * 2) << "nothing added twice";
    const int goldAfterRoom = goldOnDisk();

    // Home: a new customer, and a gift box while a video is ready.
    tapNode(driver, "Button_house");
    driver.wait(1.0f);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
    ASSERT_NE(hub(), nullptr);
    EXPECT_FALSE(profile().missionItemApplied) << "a new visit, a new wish";
    EXPECT_NE(profile().missionRoom, ROOM_SPA);
    letTheCustomerReachHerDoor(driver);
    if (HasFatalFailure()) return;
    driver.wait(3.0f);
    reef::SkeletonAnimation* box = hub()->getGiftBox();
    ASSERT_NE(box, nullptr) << "a video is ready: the gift box dropped";
    driver.wait(2.0f);  // it lands and takes touches
    driver.tapAt(windowPointOf(box, {0, 60}));
    driver.wait(0.5f);
    ASSERT_NE(form(WINDOW_VIDEO), nullptr);
    tapNode(driver, "Button_video");
    EXPECT_EQ(hub()->getGiftBox(), nullptr) << "the box goes when its video starts";
    ASSERT_TRUE(driver.video("0", "BaoXiang"));
    driver.wait(0.5f);
    auto* lucky = dynamic_cast<UILuckyForm*>(form(WINDOW_LUCKY));
    ASSERT_NE(lucky, nullptr) << "the watched video opens the lucky draw";

    // The first draw of her life: chest 1 holds the first prize she lacks.
    ASSERT_TRUE(driver.tap("Button_1"));
    const LuckyPrize* prize = lucky->getChosenPrize();
    ASSERT_NE(prize, nullptr);
    const LuckyPrize won = *prize;
    if (won.kind == LuckyPrize::kGold) {
      EXPECT_EQ(goldOnDisk(), goldAfterRoom + won.value) << "the prize gold, saved at the tap";
    } else {
      EXPECT_TRUE(flagOnDisk(Player::kSubMenuKeyPrefix + std::to_string(won.value)))
          << "the prize item " << won.value << ", owned at the tap";
      EXPECT_EQ(goldOnDisk(), goldAfterRoom);
    }
    EXPECT_TRUE(flagOnDisk(Player::kLuckyOneKey));
    driver.wait(6.5f);  // open, the other chests' prizes faded in
    shot(driver, "lucky_draw");
    driver.wait(3.5f);
    EXPECT_EQ(form(WINDOW_LUCKY), nullptr) << "the draw closed when the hub took its prize";
    driver.wait(5.0f);
    EXPECT_EQ(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr) << "the hub is usable again";
    const int goldWon = won.kind == LuckyPrize::kGold ? won.value : 0;
    EXPECT_EQ(goldOnDisk(), goldAfterRoom + goldWon);
    EXPECT_EQ(goldShown(hub()->getMenuBar()), std::to_string(goldAfterRoom + goldWon));
    EXPECT_EQ(errorsMentioning("result panel"), 0u);
    EXPECT_EQ(errorsMentioning("lucky draw"), 0u);
  });
}

// Her wish behind each kind of lock: a child unlocks it in the room (a video
// watched, gold on the buy tip), puts it on, and the room's gold is doubled.
struct WishCase {
  const char* name;
  int entry;  // a patch: 1 free, 3 video, 4 gold (ItemSubMenu.json)
  int price;
};

class WishUnlockTest : public RewardsPlayTest, public ::testing::WithParamInterface<WishCase> {};

TEST_P(WishUnlockTest, TheWishUnlockedAndWornInTheRoomDoublesItsGold) {
  const WishCase& c = GetParam();
  constexpr int kStartGold = 100;
  startWithEveryRoomOpen(kStartGold);
  play([&](AutomationDriver& driver) {
    // The customer's wish, as the hub's opening leaves it.
    driver.wait(3.2f);
    profile().missionRoom = ROOM_SPA;
    profile().missionItemId = c.entry;
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    while (spa()->getCurrentPage() < 5) turnPage(driver, true);
    EXPECT_TRUE(heroineShows(kWishBubble));
    pickVariant(driver, ITEM_TYPE_TIEPIAN_13, c.entry);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(profile().missionItemApplied);
    EXPECT_TRUE(heroineShows(kWishGranted));
    EXPECT_EQ(tool(ITEM_TYPE_TIEPIAN_13)->getItemImage()->getRenderFile(),
              profile().getItemSubMenuList()->getItemSubMenuByID(c.entry)->icon)
        << "she wears it";
    EXPECT_EQ(goldOnDisk(), kStartGold - c.price);
    const std::vector<MonsterBase*> spots = blemishesOf(ITEM_TYPE_TIEPIAN_13);
    ASSERT_FALSE(spots.empty());
    useToolOnEach(driver, ITEM_TYPE_TIEPIAN_13, {spots[0]});

    while (spa()->getCurrentPage() < SpaForm::kPageCount - 1) turnPage(driver, true);
    turnPage(driver, true);
    ASSERT_NE(form(WINDOW_WELLDONE), nullptr);
    driver.wait(0.6f);
    const int worth = toolsWorth();
    ASSERT_GT(worth, 0);
    ASSERT_TRUE(driver.tap("Button_next"));
    EXPECT_EQ(spa()->getGoldEarned(), worth * 2);
    EXPECT_EQ(goldOnDisk(), kStartGold - c.price + worth * 2);
  });
}

INSTANTIATE_TEST_SUITE_P(Locks, WishUnlockTest,
                         ::testing::Values(WishCase{"Free", 1, 0}, WishCase{"Video", 3, 0},
                                           WishCase{"Gold", 4, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
