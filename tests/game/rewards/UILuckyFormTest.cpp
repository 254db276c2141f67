// The lucky-draw form on the shipped layouts: choosing a chest, the prizes
// of the four chests, saving the won prize at the tap, the delivery 9 s
// later, closing, and the back key.
#include <gtest/gtest.h>

#include "Entity/Lucky.h"
#include "Entity/LuckyList.h"
#include "GUI/FormTable.h"
#include "GUI/UILuckyForm.h"
#include "Support/Notifications.h"
#include "Support/SupRandom.h"
#include "game/GameTestSupport.h"
#include "game/rewards/RewardsTest.h"

namespace rewards_test {
namespace {

// Drives the lucky-draw form from the tap on a chest to its closing, and compares three things on
// the way: the form, the player in memory and the settings file read afresh. The prize is decided
// and saved at the tap; the reveal and the notification follow on frame time, so the tests step
// frames up to a chosen moment and look at what has happened by then. The fixture listens for both
// prize notifications before a form opens, so their counts cover the whole draw. Its fixed seed
// makes the random draws repeat from run to run.
class UILuckyFormTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    sup::SupRandom::seed(11);
    listen(notify::kItemPrizeWon.text());
    listen(notify::kGoldPrizeWon.text());
  }

  // As the hub and the rooms make it.
  UILuckyForm* open() {
    // The new form holds one reference of its own. It is released by hand if init() fails and
    // handed to autorelease otherwise, before the scene takes it as a child; callers must check
    // for null.
    auto* lucky = new UILuckyForm();
    if (!lucky->init()) {
      lucky->release();
      return nullptr;
    }
    lucky->autorelease();
    runningScene()->addChild(lucky, formOrder(WINDOW_LUCKY), 10);
    runFrames(1);
    return lucky;
  }

  static reef::Node* chest(UILuckyForm* lucky, int number) {
    return reef::ui::seekNodeByName(lucky, "Button_" + std::to_string(number));
  }

  // Turns a draw-list ID into the item ID under which ownership is saved and which the item
  // notification carries.
  static int entryOf(int luckyId) { return player()->getLuckyList()->getLuckyByID(luckyId)->itemSubId; }
  // Every prize owned and the first draw made: every chest holds gold.
  static void onlyGoldLeft() {
    for (int id = 1; id <= 24; ++id) player()->grantSubMenuItem(entryOf(id));
    reef::SettingsStore::instance().setBool(Player::kLuckyOneKey, true);
    reef::SettingsStore::instance().flush();
  }
};

TEST_F(UILuckyFormTest, ShowsFourClosedChestsAndIgnoresTheBackKey) {
  goTo(SCENE_GAME);
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  // With its keyboard off the form lets the back key through, so the press below reaches the room
  // and opens its question while the form stays.
  EXPECT_FALSE(lucky->isKeyboardEnabled());
  for (int i = 1; i <= 4; ++i) {
    ASSERT_NE(chest(lucky, i), nullptr);
    EXPECT_EQ(chest(lucky, i)->getTag(), i);
    EXPECT_TRUE(chest(lucky, i)->isVisible());
  }
  pressBack();
  EXPECT_EQ(live(WINDOW_LUCKY), lucky) << "the back key acts on the room beneath";
  EXPECT_NE(live(WINDOW_DIALOG), nullptr) << "the room's leave-the-room question";
  EXPECT_EQ(game_testing::errorLinesMentioning("lucky draw"), 0u);
}

TEST_F(UILuckyFormTest, TheFirstDrawPutsTheFirstPrizeNotOwnedInChestOne) {
  // With entry 1 owned, the first one left is entry 2. Chest 3 is tapped so that chest 1 can be
  // inspected without its prize being won.
  player()->grantSubMenuItem(entryOf(1));
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(chest(lucky, 3));
  ASSERT_EQ(lucky->getPrizes().size(), 4u);
  // Prizes are in chest order from index 0, so chest 1 is element 0; the list is read after the
  // tap, which fills it.
  EXPECT_EQ(lucky->getPrizes()[0].kind, LuckyPrize::kItem);
  EXPECT_EQ(lucky->getPrizes()[0].value, entryOf(2));
  EXPECT_EQ(lucky->getChosenChest(), 3);
  // The first draw counts as used once a chest is tapped, even though its item stayed in chest 1.
  EXPECT_TRUE(storeOnDisk()->getBool(Player::kLuckyOneKey, false));
  EXPECT_FALSE(ownedOnDisk(entryOf(2))) << "chest 1 was not chosen";
}

TEST_F(UILuckyFormTest, AnItemWonIsOwnedAtTheTapAndDeliveredNineSecondsLater) {
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  // On a profile that has not drawn yet, chest 1 holds entry 1, so this tap is sure to win an
  // item.
  tap(chest(lucky, 1));
  const int item = entryOf(1);
  EXPECT_TRUE(ownedOnDisk(item)) << "saved before anything shows it";
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(chest(lucky, i)->isVisible());
  EXPECT_EQ(lucky->getChestNodes().size(), 4u);
  // 2.1 s is 126 frames: late enough for the reveal, well before the delivery. The 7 s further
  // down add 420, and 546 frames lie just past the 540 of the 9 s delivery.
  wait(2.1f);
  reef::Node* icon = reef::ui::seekNodeByName(lucky->getChestNodes()[0], "Panel_1_1")->getChildByTag(9999);
  ASSERT_NE(icon, nullptr) << "the prize shows in its chest";
  EXPECT_EQ(posts(notify::kItemPrizeWon.text()), 0);
  wait(7.0f);
  EXPECT_EQ(posts(notify::kItemPrizeWon.text()), 1);
  EXPECT_EQ(payload(notify::kItemPrizeWon.text()), std::to_string(item));
  EXPECT_EQ(posts(notify::kGoldPrizeWon.text()), 0);
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
}

TEST_F(UILuckyFormTest, InARoomAnItemWonShowsTheCongratulationPopupInstead) {
  // The scene must change before the form opens, since open() adds it to the running scene.
  goTo(SCENE_GAME);
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(chest(lucky, 1));
  wait(9.1f);
  EXPECT_EQ(posts(notify::kItemPrizeWon.text()), 0) << "no hub to fly it in";
  Form* congratulation = live(WINDOW_CONGRATULATION);
  ASSERT_NE(congratulation, nullptr);
  EXPECT_EQ(congratulation->getParent(), runningScene());
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
  EXPECT_TRUE(ownedOnDisk(entryOf(1)));
}

TEST_F(UILuckyFormTest, GoldWonIsSavedOnceAtTheTapAndAnnouncedForTheCoins) {
  onlyGoldLeft();
  // Read after the items are granted and before the tap, so the difference is the prize alone.
  const int before = player()->totalGold;
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(chest(lucky, 2));
  const LuckyPrize* prize = lucky->getChosenPrize();
  ASSERT_NE(prize, nullptr);
  ASSERT_EQ(prize->kind, LuckyPrize::kGold);
  EXPECT_EQ(goldOnDisk(), before + prize->value);
  // The form closes during the wait and the prize was obtained from it, so the amount is copied
  // while the form is still there.
  const int amount = prize->value;
  wait(9.1f);
  EXPECT_EQ(posts(notify::kGoldPrizeWon.text()), 1);
  EXPECT_EQ(payload(notify::kGoldPrizeWon.text()), std::to_string(amount));
  EXPECT_EQ(player()->totalGold, before + amount) << "the announcement adds nothing";
  EXPECT_EQ(goldOnDisk(), before + amount);
}

TEST_F(UILuckyFormTest, TheOtherChestsShowWhatTheyHeldWithoutGivingIt) {
  onlyGoldLeft();
  const int before = player()->totalGold;
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(chest(lucky, 4));
  wait(2.1f);
  // Counts the chests whose panel has gained a child; each comparison adds 0 or 1.
  int shown = 0;
  for (reef::Node* node : lucky->getChestNodes())
    shown += !reef::ui::seekNodeByName(node, "Panel_1")->getChildren().empty();
  EXPECT_EQ(shown, 4);
  // Four chests show a prize, yet the total grows by the chosen one's value alone.
  EXPECT_EQ(player()->totalGold, before + lucky->getChosenPrize()->value);
}

TEST_F(UILuckyFormTest, ClosingBeforeChoosingGivesNothing) {
  const int before = player()->totalGold;
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(lucky, "Image_close");
  runFrames(1);
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
  EXPECT_EQ(player()->totalGold, before);
  // Opening the form does not use up the first draw; choosing a chest does.
  EXPECT_FALSE(storeOnDisk()->getBool(Player::kLuckyOneKey, false)) << "the first draw is still to come";
}

TEST_F(UILuckyFormTest, AfterAChestIsChosenTheCloseImageAndOtherChestsDoNothing) {
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  tap(chest(lucky, 2));
  // Called directly because the chest buttons are hidden after the first tap; this way the handler
  // itself has to refuse a second choice.
  lucky->ActionLuckySpecial(3);
  tap(lucky, "Image_close");
  runFrames(1);
  EXPECT_EQ(live(WINDOW_LUCKY), lucky);
  EXPECT_EQ(lucky->getChosenChest(), 2);
  EXPECT_EQ(lucky->getPrizes().size(), 4u) << "one draw per chest, once";
}

TEST_F(UILuckyFormTest, RemoveLuckyClosesItAtOnce) {
  UILuckyForm* lucky = open();
  ASSERT_NE(lucky, nullptr);
  // Chest 1 gives an item here, so the notification that must stay away is the item one.
  tap(chest(lucky, 1));
  notify::post(notify::kRemoveLuckyDraw);
  runFrames(1);
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
  // 9.5 s is 570 frames, past the 540 at which the delivery would have come.
  wait(9.5f);
  EXPECT_EQ(posts(notify::kItemPrizeWon.text()), 0) << "its pending delivery went with it";
}

}  // namespace
}  // namespace rewards_test
