// The hub's customers, gift box and lucky-draw prizes on the shipped hub:
// a customer at a door with her wish once every room is open, her dialog,
// the gift box while a video is ready, and the prizes flying into the house.
#include <gtest/gtest.h>

#include <string>

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Lucky.h"
#include "Entity/LuckyList.h"
#include "GUI/FormTable.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/SelectForm.h"
#include "GUI/UILuckyForm.h"
#include "GUI/VideoForm.h"
#include "Support/Notifications.h"
#include "Support/SupRandom.h"
#include "anim/SkeletonAnimation.h"
#include "base/ValueObjects.h"
#include "game/GameTestSupport.h"
#include "game/rewards/RewardsTest.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

namespace rewards_test {
namespace {

class HubRewardsTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    // Set after the base SetUp. With a fixed seed the random draws repeat from run to run, so a
    // failure can be reproduced.
    sup::SupRandom::seed(5);
    listen(notify::kRemoveLuckyDraw.text());
  }

  // Looks the form up on each call and gives null when no hub is open. Reopening builds another
  // form, so a pointer kept from before must not be used.
  static SelectForm* hub() { return dynamic_cast<SelectForm*>(live(WINDOW_SELECT)); }

  // Every room open and saved, the hub opened anew.
  void openAllRooms() {
    player()->makeupRoomOpen = player()->photoRoomOpen = true;
    // The rooms are opened and saved before the hub is built again, because the customer is chosen
    // as it opens.
    player()->saveRoomLockStatus();
    reopenHub();
  }
  // Passes through the home scene so that the hub is entered anew. A failed ASSERT here leaves
  // only this helper, and the calling test goes on.
  void reopenHub() {
    goTo(SCENE_HOME);
    goTo(SCENE_SELECT);
    ASSERT_NE(hub(), nullptr);
  }

  // Returns -1 when the hub, its menu or the label is missing, which no expected balance can
  // match.
  static int menuGoldShown() {
    MenuControl* menu = hub() ? hub()->getMenuBar() : nullptr;
    reef::ui::TextAtlas* label = menu ? menu->getGoldLabel() : nullptr;
    return label ? std::atoi(label->getString().c_str()) : -1;
  }
};

TEST_F(HubRewardsTest, NoCustomerWhileARoomIsLocked) {
  ASSERT_NE(hub(), nullptr);
  EXPECT_EQ(hub()->getCustomerImage(), nullptr);
  // -1 stands for no wish.
  EXPECT_EQ(player()->missionItemId, -1);
}

TEST_F(HubRewardsTest, OnceEveryRoomIsOpenACustomerWaitsAtHerDoorWithHerWish) {
  openAllRooms();
  Player* profile = player();
  ASSERT_GE(profile->missionItemId, 0);
  ASSERT_GE(profile->missionRoom, 0);
  ASSERT_LE(profile->missionRoom, 2);
  reef::ui::ImageView* girl = hub()->getCustomerImage();
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->getParent(), hub()->getDoor(profile->missionRoom));
  // The picture names count from 1, the ids from 0: customer 0 uses house_girl_1.png.
  EXPECT_EQ(girl->getRenderFile(),
            "res/house/house_girl_" + std::to_string(profile->customerId + 1) + ".png");
  const ItemSubMenu* wish = profile->getItemSubMenuList()->getItemSubMenuByID(profile->missionItemId);
  ASSERT_NE(wish, nullptr);
  // Which branch runs depends on the wish drawn. One without a dialog has nothing to wait for, so
  // the test ends here.
  if (wish->dialogId == -1) {
    EXPECT_TRUE(girl->isVisible()) << "no dialog: she is there at once";
    return;
  }
  EXPECT_FALSE(girl->isVisible()) << "she comes after her dialog";
  EXPECT_TRUE(hub()->getMissionLayer()->isVisible());
  // Covers the 5 seconds of the dialog and the ending that follows, 7.1 seconds in all.
  wait(5.0f + 1.5f + 0.6f);
  EXPECT_TRUE(girl->isVisible());
  EXPECT_EQ(girl->getOpacity(), 255);
  EXPECT_FALSE(hub()->getMissionLayer()->isVisible());
}

TEST_F(HubRewardsTest, ATapEndsTheDialogSoonerAndItsEndingPlaysOnce) {
  openAllRooms();
  const ItemSubMenu* wish = player()->getItemSubMenuList()->getItemSubMenuByID(player()->missionItemId);
  ASSERT_NE(wish, nullptr);
  if (wish->dialogId == -1) GTEST_SKIP() << "this draw asks without a dialog";
  wait(0.6f);
  tap(hub()->getMissionLayer());
  hub()->HideMissionDialogAndPlayAni(0);  // the 5 s timer's call, too late now
  wait(2.2f);
  EXPECT_TRUE(hub()->getCustomerImage()->isVisible());
  // Now 0.6 + 2.2 + 5.0 = 7.8 seconds have passed, so the real 5 second timer has run out as well.
  // It must not hide her or start the ending again.
  wait(5.0f);
  EXPECT_TRUE(hub()->getCustomerImage()->isVisible());
  EXPECT_EQ(hub()->getCustomerImage()->getOpacity(), 255);
}

TEST_F(HubRewardsTest, TwoOpeningsInARowNeverShareCustomerRoomOrWish) {
  openAllRooms();
  for (int visit = 0; visit < 12; ++visit) {
    // Copied before reopening, which overwrites all three. Only neighbouring visits are compared,
    // so a customer may return later.
    const int customer = player()->customerId, room = player()->missionRoom, item = player()->missionItemId;
    reopenHub();
    EXPECT_NE(player()->customerId, customer) << visit;
    EXPECT_NE(player()->missionRoom, room) << visit;
    EXPECT_NE(player()->missionItemId, item) << visit;
  }
}

TEST_F(HubRewardsTest, TheGiftBoxDropsOnceWhileAVideoIsReady) {
  wait(5.1f);
  reef::SkeletonAnimation* box = hub()->getGiftBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getTag(), SelectForm::kGiftBoxTag);
  wait(1.0f);  // landed, its outline ready
  tap(box);
  runFrames(1);
  ASSERT_NE(live(WINDOW_VIDEO), nullptr) << "the gift video popup";
  EXPECT_EQ(static_cast<VideoForm*>(live(WINDOW_VIDEO))->getMode(), VideoForm::kModeGift);
  // This notification takes the box away. The popup has to be closed by hand afterwards, and the
  // long wait then shows that no second box drops.
  notify::post(notify::kGiftVideoInHub);
  EXPECT_EQ(hub()->getGiftBox(), nullptr);
  live(WINDOW_VIDEO)->removeFromParent(true);
  wait(11.0f);
  EXPECT_EQ(hub()->getGiftBox(), nullptr) << "one box a visit";
}

TEST_F(HubRewardsTest, NoGiftBoxWithoutAVideo) {
  // The hub is already open when this is set, so whether a video is ready must be asked when the
  // box is due and not only at the opening.
  host->videoReady = false;
  wait(11.0f);
  EXPECT_EQ(hub()->getGiftBox(), nullptr);
}

TEST_F(HubRewardsTest, AWatchedGiftVideoOpensTheLuckyDraw) {
  notify::post(notify::kWatchVideoGift, reef::TextObject::create("0"));
  // The draw opens after a short delay, so nothing may be there straight after the post.
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr) << "0.1 s later";
  wait(0.2f);
  ASSERT_NE(live(WINDOW_LUCKY), nullptr);
  EXPECT_EQ(live(WINDOW_LUCKY)->getLocalZOrder(), formOrder(WINDOW_LUCKY));
}

TEST_F(HubRewardsTest, AGoldPrizeOf45ShowsThirtyCoinsAndIsSavedOnceExactly) {
  const int before = player()->totalGold;
  player()->earnGold(45);  // as the lucky draw saves it at the tap
  notify::post(notify::kGoldPrizeWon, reef::TextObject::create("45"));
  // At most thirty coins fly, so 45 - 30 = 15 gold has no coin of its own. The menu counts those
  // 15 at once and then one for each coin.
  EXPECT_EQ(hub()->getPrizeCoins().size(), 30u);
  EXPECT_NE(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr);
  EXPECT_EQ(menuGoldShown(), before + 15) << "the counter shows the prize arrive";
  std::vector<std::string> counts;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    runFrames(1);
    // Fetched anew on each frame, because the label exists only while the prize is shown.
    if (reef::ui::TextAtlas* label = hub()->getPrizeCountLabel()) {
      if (counts.empty() || counts.back() != label->getString()) counts.push_back(label->getString());
    }
  }
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.front(), "0") << "the layout's own text before the first coin";
  // The first coin brings the 15 without coins along: 15 + 1 = 16. The other 29 add one each and
  // end at 45.
  EXPECT_EQ(counts[1], "16");
  EXPECT_EQ(counts.back(), "45");
  EXPECT_EQ(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr) << "the mask goes at the end";
  EXPECT_EQ(hub()->getChildByTag(SelectForm::kGoldCounterTag), nullptr);
  EXPECT_EQ(menuGoldShown(), before + 45);
  EXPECT_EQ(player()->totalGold, before + 45);
  EXPECT_EQ(goldOnDisk(), before + 45);
}

TEST_F(HubRewardsTest, AGoldPrizeDrawnAtTheHubIsCountedUpOnlyByItsCoins) {
  // Every prize owned, the first draw made: the chests hold gold.
  for (int id = 1; id <= 24; ++id)
    player()->grantSubMenuItem(player()->getLuckyList()->getLuckyByID(id)->itemSubId);
  reef::SettingsStore::instance().setBool(Player::kLuckyOneKey, true);
  const int before = player()->totalGold;
  notify::post(notify::kWatchVideoGift, reef::TextObject::create("0"));
  wait(0.2f);
  auto* lucky = dynamic_cast<UILuckyForm*>(live(WINDOW_LUCKY));
  ASSERT_NE(lucky, nullptr);
  tap(lucky, "Button_2");
  ASSERT_NE(lucky->getChosenPrize(), nullptr);
  // Copied now, because the draw and its prize are gone by the time of the last checks.
  const int prize = lucky->getChosenPrize()->value;
  EXPECT_EQ(goldOnDisk(), before + prize) << "saved at the tap";
  EXPECT_EQ(menuGoldShown(), before) << "the counter waits for the coins";
  wait(9.2f + 0.5f + 3.5f);
  // Gold counted both at the tap and by the coins would show up here as twice the prize.
  EXPECT_EQ(menuGoldShown(), before + prize);
  EXPECT_EQ(player()->totalGold, before + prize);
  EXPECT_EQ(goldOnDisk(), before + prize);
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
  EXPECT_EQ(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr);
}

TEST_F(HubRewardsTest, AnItemPrizeFliesToItsRoomAndLeavesNothingBehind) {
  const int dress = 103;  // Dress 4, a dress-room entry
  const ItemSubMenu* entry = player()->getItemSubMenuList()->getItemSubMenuByID(dress);
  ASSERT_NE(entry, nullptr);
  notify::post(notify::kItemPrizeWon, reef::TextObject::create(std::to_string(dress)));
  // Counted since SetUp, where the fixture began to listen for this notification.
  EXPECT_EQ(posts(notify::kRemoveLuckyDraw.text()), 1) << "the draw closes at once";
  reef::Node* prize = hub()->getChildByTag(5000);
  ASSERT_NE(prize, nullptr);
  wait(3.05f);
  reef::Node* marker = hub()->getRoomMarker(entry->room);
  ASSERT_NE(marker, nullptr);
  // Prize and marker can have different parents, so their positions compare only in world
  // coordinates.
  const reef::Vec2 at = prize->getParent()->convertToWorldSpace(prize->getPosition());
  const reef::Vec2 target = marker->getParent()->convertToWorldSpace(marker->getPosition());
  EXPECT_NEAR(at.x, target.x, 1.0f);
  EXPECT_NEAR(at.y, target.y, 1.0f);
  // The prize has reached the marker by 3.05 seconds, and this wait covers its disappearance and
  // that of the mask.
  wait(1.1f);
  EXPECT_EQ(hub()->getChildByTag(5000), nullptr);
  EXPECT_EQ(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr);
}

}  // namespace
}  // namespace rewards_test
