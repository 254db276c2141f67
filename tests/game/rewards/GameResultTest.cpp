// The room's result on a bare play form (no room's tools): the gold count
// with and without the customer's mission, the coins and the +N counter,
// saving the gold at once, the panel's buttons, and the lucky draw after a
// treasure-chest video. The play form stands in for a room's, in the room scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/FormTable.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/UIFactory.h"
#include "GUI/WellDoneForm.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "game/GameTestSupport.h"
#include "game/rewards/RewardsTest.h"
#include "ui/TextAtlas.h"

namespace rewards_test {
namespace {

// A room whose end goes straight to the result, as every room's does after
// hiding its own widgets.
class ResultRoomForm : public GameForm {
 public:
  // The form is built as the spa window whatever room is played. The result goes by the player's
  // currentRoom, which a test can change before opening the form.
  ResultRoomForm() : GameForm(WINDOW_SPA) {}
  void TurnToJiesuanFormFuc() override { ShowJiesuanForm(); }
};

class GameResultTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    goTo(SCENE_GAME);
    // The default for these tests. It is a room where the panel offers the photo room button.
    player()->currentRoom = ROOM_MAKEUP;
  }

  // Gives back null when init fails, after dropping the form's own reference, so callers assert
  // before use. On success the reference is handed to autorelease and the scene holds the form as
  // its child.
  ResultRoomForm* openRoom() {
    auto* form = new ResultRoomForm();
    if (!form->init()) {
      form->release();
      return nullptr;
    }
    form->autorelease();
    runningScene()->addChild(form, 3);
    runFrames(1);
    return form;
  }

  // Tools 0 and 1 completed (2 + 2), 4 and 7 used (1 + 2): 7 gold.
  static void useToolsWorthSeven() {
    player()->setItemUse(0, ITEM_USE_DONE);
    player()->setItemUse(1, ITEM_USE_DONE);
    player()->setItemUse(4, ITEM_USE_PART);
    player()->setItemUse(7, ITEM_USE_PART);
  }

  // Adds 1 for each direct child whose tag is at or above the coin base. The result panel is a
  // child too, and its tag must stay below that base or it would be counted as a coin.
  static int coinsOn(GameForm* form) {
    int coins = 0;
    for (reef::Node* child : form->getChildren()) coins += child->getTag() >= GameForm::kCoinTagBase;
    return coins;
  }

  // Null means either that the panel is not open or that it has no node of that name.
  static reef::Node* resultNode(GameForm* form, const char* name) {
    reef::Node* panel = form->getChildByTag(GameForm::kResultPanelTag);
    return panel ? reef::ui::seekNodeByName(panel, name) : nullptr;
  }

  // The +N counter's text and visibility on every frame for `seconds`.
  struct CounterFrame {
    bool visible;
    std::string text;
  };
  // Looks the two nodes up once, before the first frame, so the panel must already be open and
  // stay open while watching. If it were missing, each frame would read as hidden with the text
  // "?". The list gets one entry a frame: 3 seconds give 180.
  std::vector<CounterFrame> watchCounter(GameForm* form, float seconds) {
    std::vector<CounterFrame> frames;
    auto* panel = resultNode(form, "Panel_count");
    auto* label = dynamic_cast<reef::ui::TextAtlas*>(resultNode(form, "AtlasLabel_count"));
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      runFrames(1);
      frames.push_back({panel && panel->isVisible(), label ? label->getString() : "?"});
    }
    return frames;
  }
};

TEST_F(GameResultTest, NoToolUsedGivesNoGoldAndNoCoins) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  const int before = player()->totalGold;
  form->ShowJiesuanForm();
  EXPECT_NE(form->getChildByTag(GameForm::kResultPanelTag), nullptr);
  EXPECT_EQ(form->getGoldEarned(), 0);
  std::vector<CounterFrame> frames = watchCounter(form, 2);
  EXPECT_EQ(coinsOn(form), 0);
  // A missing panel would look hidden as well, which is why the panel itself is checked above.
  for (const CounterFrame& frame : frames) ASSERT_FALSE(frame.visible);
  EXPECT_EQ(player()->totalGold, before);
  // `before` is also the default, so a store in which the key was never written counts as
  // unchanged.
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kTotalGoldKey, before), before);
  EXPECT_EQ(game_testing::errorLinesMentioning("result panel"), 0u);
}

TEST_F(GameResultTest, TheMissionDoublesTheGoldAndTheWholeOfItIsSavedAtOnce) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  useToolsWorthSeven();
  // Doubles the seven gold of the tools to 14.
  player()->missionItemApplied = true;
  const int before = player()->totalGold;
  form->ShowJiesuanForm();
  EXPECT_EQ(form->getGoldEarned(), 14);
  EXPECT_EQ(goldOnDisk(), before + 14) << "saved before a single coin flies";
  // The uses are cleared as soon as they are counted, so the same work cannot pay a second time.
  for (int type = 0; type < 50; ++type) ASSERT_EQ(player()->getItemUse(type), ITEM_USE_NONE) << type;
  // The reporter comes in first; the coins follow when it has gone.
  reef::Node* reporter = resultNode(form, "Image_reporter");
  ASSERT_NE(reporter, nullptr);
  EXPECT_TRUE(reporter->isVisible());
  wait(2.0f);
  // The coins appear between 2.0 and 4.2 seconds after the panel opens. By the second check all 14
  // are on the form, and the four seconds after that are enough for them to land.
  EXPECT_EQ(coinsOn(form), 0);
  wait(2.2f);
  EXPECT_EQ(coinsOn(form), 14);
  std::vector<CounterFrame> frames = watchCounter(form, 4);
  EXPECT_EQ(coinsOn(form), 0) << "every coin arrived";
  EXPECT_EQ(frames.back().visible, false);
  EXPECT_EQ(player()->totalGold, before + 14);
  // The landing coins are for show. If they also saved gold, this would read more than 14 above
  // the start.
  EXPECT_EQ(goldOnDisk(), before + 14) << "and nothing more";
}

TEST_F(GameResultTest, TheCounterCountsEveryCoinThenHidesASecondAfterTheLast) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  // One finished tool for 2 and one partly used for 1 make three coins, few enough to follow each
  // count.
  player()->setItemUse(0, ITEM_USE_DONE);
  player()->setItemUse(4, ITEM_USE_PART);
  form->ShowJiesuanForm();
  ASSERT_EQ(form->getGoldEarned(), 3);
  std::vector<CounterFrame> frames = watchCounter(form, 3);
  std::vector<std::string> shown;
  int lastCoinFrame = -1, hiddenFrame = -1;
  // Collects each new text once and notes two frames: the first that shows "3" and the first
  // hidden one after it. Frames hidden before the first coin are passed over, because
  // lastCoinFrame is still -1 then.
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    if (!frames[i].visible) {
      if (lastCoinFrame >= 0 && hiddenFrame < 0) hiddenFrame = i;
      continue;
    }
    if (shown.empty() || shown.back() != frames[i].text) shown.push_back(frames[i].text);
    if (frames[i].text == "3" && lastCoinFrame < 0) lastCoinFrame = i;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_GE(lastCoinFrame, 0);
  ASSERT_GE(hiddenFrame, 0);
  // 0.06 s of pulse and 1.0 s of rest after the last coin.
  EXPECT_NEAR((hiddenFrame - lastCoinFrame) / 60.0, 1.06, 0.034);
}

TEST_F(GameResultTest, ASecondRequestIsIgnoredAndCountsNothingTwice) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  useToolsWorthSeven();
  const int before = player()->totalGold;
  form->ShowJiesuanForm();
  // Sets the uses again, since the first result cleared them. Without this a second count would
  // find nothing and the test would pass for the wrong reason. If the second request counted, the
  // disk would show 14 more instead of 7.
  useToolsWorthSeven();
  form->ShowJiesuanForm();
  EXPECT_EQ(goldOnDisk(), before + 7);
}

TEST_F(GameResultTest, TheWellDoneNextButtonLeadsToTheResult) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  Form* popup = UIFactory::instance()->showWellDoneForm();
  ASSERT_NE(popup, nullptr);
  runningScene()->addChild(popup, formOrder(WINDOW_WELLDONE));
  runFrames(1);
  tap(popup, "Button_next");
  // The test never asks for the result itself; the popup's button has to bring the room to it.
  EXPECT_NE(form->getChildByTag(GameForm::kResultPanelTag), nullptr);
}

TEST_F(GameResultTest, TheRoomStartedAgainWearsNoWishSoItsGoldIsNotDoubled) {
  // Uses the scene's own room form and not ResultRoomForm, because the restart concerns the form
  // that the scene holds.
  auto* scene = dynamic_cast<GameScene*>(runningScene());
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getGameForm(), nullptr);
  player()->missionItemApplied = true;  // her wish picked in this visit
  Form* popup = UIFactory::instance()->showWellDoneForm();
  ASSERT_NE(popup, nullptr);
  runningScene()->addChild(popup, formOrder(WINDOW_WELLDONE));
  runFrames(1);
  tap(popup, "Button_return");
  wait(0.7f);  // the popup shrinks away, then the room starts again
  // Asked for again after the restart, as the form seen before it may be gone.
  GameForm* room = scene->getGameForm();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(player()->missionItemApplied) << "the new room wears none of its variants";

  useToolsWorthSeven();
  // Asks for the result by notification, the way that needs no call on the form. A mission left
  // over from the first visit would make it 14.
  notify::post(notify::kRoomResult);
  EXPECT_EQ(room->getGoldEarned(), 7);
}

struct RoomCase {
  const char* name;
  EGameRoom room;
  bool photoRoomButton;
};

class ResultButtonsTest : public GameResultTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(ResultButtonsTest, ThePhotoRoomButtonShowsOutsideTheSpaRoom) {
  // Has to come before the form opens and replaces the makeup room chosen in SetUp.
  player()->currentRoom = GetParam().room;
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  form->ShowJiesuanForm();
  reef::Node* toCamera = resultNode(form, "Button_tocamera");
  ASSERT_NE(toCamera, nullptr);
  EXPECT_EQ(toCamera->isVisible(), GetParam().photoRoomButton);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ResultButtonsTest,
                         ::testing::Values(RoomCase{"Spa", ROOM_SPA, false},
                                           RoomCase{"Makeup", ROOM_MAKEUP, true},
                                           RoomCase{"Dress", ROOM_DRESS, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameResultTest, TheHouseButtonGoesBackToTheHub) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  form->ShowJiesuanForm();
  tap(resultNode(form, "Button_house"));
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT);
}

TEST_F(GameResultTest, ThePhotoRoomButtonMovesTheRoomSceneOn) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  auto* scene = dynamic_cast<GameScene*>(runningScene());
  ASSERT_NE(scene, nullptr);
  form->ShowJiesuanForm();
  tap(resultNode(form, "Button_tocamera"));
  runFrames(1);
  EXPECT_EQ(scene->getRoom(), ROOM_PHOTO);
}

TEST_F(GameResultTest, TheCameraFlashBlocksTheButtonsThenThePhotoFormOpens) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  form->ShowJiesuanForm();
  tap(resultNode(form, "Button_camera"));
  EXPECT_NE(form->getChildByTag(GameForm::kFlashTag), nullptr);
  // Tapped while the flash is still up, so the scene must not change. The same tap at the end of
  // the test does work, which shows that the button was only blocked for a time.
  tap(resultNode(form, "Button_house"));
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_GAME) << "not during the flash";
  wait(0.5f);
  EXPECT_EQ(form->getChildByTag(GameForm::kFlashTag), nullptr);
  Form* photo = live(WINDOW_PHOTO);
  ASSERT_NE(photo, nullptr) << "the photo form of the room";
  EXPECT_EQ(photo->getParent(), runningScene());
  EXPECT_EQ(photo->getLocalZOrder(), GameForm::kPhotoFormOrder);
  // The photo form is closed first, so that the last tap is made on the panel with nothing above
  // it.
  photo->removeFromParent(true);
  runFrames(1);
  tap(resultNode(form, "Button_house"));
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT) << "the buttons work again";
}

TEST_F(GameResultTest, ATreasureChestVideoOpensOneLuckyDraw) {
  ResultRoomForm* form = openRoom();
  ASSERT_NE(form, nullptr);
  notify::post(notify::kWatchVideoGift, reef::TextObject::create("0"));
  ASSERT_NE(live(WINDOW_LUCKY), nullptr);
  // The draw hangs on the running scene, not on the room form, and the tag and the window registry
  // must name the same object.
  EXPECT_EQ(runningScene()->getChildByTag(GameForm::kLuckyTag), live(WINDOW_LUCKY));
  EXPECT_EQ(live(WINDOW_LUCKY)->getLocalZOrder(), GameForm::kLuckyOrder);
  // A second report while it is open keeps the first draw, registered.
  Form* first = live(WINDOW_LUCKY);
  notify::post(notify::kWatchVideoGift, reef::TextObject::create("0"));
  // Gives a rejected second draw a frame to go away, in case its end would take the first one's
  // registration with it.
  runFrames(1);
  EXPECT_EQ(live(WINDOW_LUCKY), first);
  EXPECT_EQ(runningScene()->getChildByTag(GameForm::kLuckyTag), first);
}

}  // namespace
}  // namespace rewards_test
