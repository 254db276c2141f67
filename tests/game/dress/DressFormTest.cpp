// The girl's dress room: the carousel (taps, swipes, the 0.5 s guard), the
// heroine's framing per tool, and the end of the room.
#include <filesystem>
#include <fstream>
#include <map>

#include "Entity/ItemList.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "Support/Notifications.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "game/GameTestSupport.h"
#include "game/dress/DressRoomTest.h"
#include "ui/Helper.h"
#include "ui/Layout.h"

namespace dress_test {
namespace {

// Opens the dress room and reads the carousel from its tool images: the tag gives the tool type,
// the x position the slot. Tests move the tools by touch or by direct call, step frames until the
// move is over, then compare slots, page and sounds. `form` belongs to the current run and has to
// be fetched again after a restart.
class DressFormTest : public DressRoomTest {
 protected:
  void SetUp() override {
    DressRoomTest::SetUp();
    // A skip in the base set-up returns only from that function, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    enterRoom(ROOM_DRESS);
    form = dressForm();
    ASSERT_NE(form, nullptr);
    // The helpers below dereference every tool image unchecked. A fatal failure here keeps the
    // test body from running.
    for (int i = 0; i < DressForm::kToolCount; ++i) ASSERT_NE(form->getToolImage(i), nullptr) << i;
    startX = xs();
  }

  // Tool type by slot, left to right, with each image's x and scale.
  struct Slot {
    int type;
    float x, scale;
  };
  // Sorted by x, so the index in the result is the slot, whatever order getToolImage() gives. At
  // the start entry 2, the middle one, holds type 40.
  std::vector<Slot> slots() const {
    std::vector<Slot> out;
    for (int i = 0; i < DressForm::kToolCount; ++i) {
      reef::ui::ImageView* image = form->getToolImage(i);
      out.push_back({image->getTag(), image->getPositionX(), image->getScale()});
    }
    std::sort(out.begin(), out.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; });
    return out;
  }
  // Keyed by type, so two snapshots are equal only if each tool stands at exactly the same x.
  std::map<int, float> xs() const {
    std::map<int, float> out;
    for (const Slot& slot : slots()) out[slot.type] = slot.x;
    return out;
  }
  // Every tool stands in a slot with the slot's scale, the current one in the middle.
  void expectInSlots(const char* when) const {
    const std::vector<Slot> now = slots();
    for (int i = 0; i < DressForm::kToolCount; ++i) {
      EXPECT_FLOAT_EQ(now[i].x, DressForm::kSlotX[i]) << when << ", slot " << i;
      EXPECT_FLOAT_EQ(now[i].scale, DressForm::kSlotScale[i]) << when << ", slot " << i;
    }
    // The current page is an index into the type list, not a type: page 2 of {36, 39, 40, 42, 37}
    // is tool 40.
    EXPECT_EQ(now[DressForm::kMiddleSlot].type, form->getItemTypeList()[form->getCurrentPage()]) << when;
  }
  // Looks the tool up by its tag, since its place changes with each turn. An unknown type fails
  // the test but still returns the origin, so the test runs on.
  reef::Vec2 toolCentre(int type) const {
    for (int i = 0; i < DressForm::kToolCount; ++i) {
      if (form->getToolImage(i)->getTag() == type) return centreOf(form->getToolImage(i));
    }
    ADD_FAILURE() << "no tool " << type;
    return {};
  }
  // A point of the tool bar beside the tools, above the shelf's tools.
  reef::Vec2 besideTheTools() const {
    return form->getToolImage(0)->getParent()->convertToWorldSpace({128, 20});
  }

  // 32 frames of 1/60 s are 0.53 s, just past the 0.5 s in which touches are ignored after a turn.
  void waitOutTheGuard() { runFrames(32); }

  // The request bubble in her lower panel.
  static reef::Node* requestBubble(Form* person) {
    // The bubble is recognised by its picture among the panel's direct children. If Panel_2 is not
    // there the loop runs over an empty list and the result is null.
    reef::Node* lower = reef::ui::seekNodeByName(person, "Panel_2");
    for (reef::Node* child : lower ? lower->getChildren() : std::vector<reef::Node*>{}) {
      auto* image = dynamic_cast<reef::ui::ImageView*>(child);
      if (image && image->getRenderFile() == "res/common/common_demand.png") return image;
    }
    return nullptr;
  }

  DressForm* form = nullptr;
  std::map<int, float> startX;
};

TEST_F(DressFormTest, TheRoomOpensWithTheDressesInTheMiddleAndTheCarouselInItsSlots) {
  EXPECT_EQ(form->getCurrentPage(), 2);
  EXPECT_EQ(form->getPageCount(), 5);
  EXPECT_EQ(form->getItemTypeList(), (std::vector<int32_t>{36, 39, 40, 42, 37}));
  expectInSlots("at the start");
  ASSERT_NE(form->getCurrentItem(), nullptr);
  EXPECT_EQ(form->getCurrentItem(), form->getItem(40));
  EXPECT_EQ(player->lastItemType, 40);
  EXPECT_TRUE(form->isTouchEnabled());
}

TEST_F(DressFormTest, OnAWideOrTallScreenTheToolBarStaysCentredAndTheCarouselKeepsItsSlots) {
  for (const reef::Size screen : {reef::Size{768, 1024}, reef::Size{1080, 2340}}) {
    // The restart ends the run that `form` came from, so the pointer is fetched anew before
    // anything uses it.
    restartOnScreen(screen);
    enterRoom(ROOM_DRESS);
    form = dressForm();
    ASSERT_NE(form, nullptr);
    reef::Node* bar = form->getToolImage(0)->getParent();
    const float designWidth = reef::Director::instance().getWinSize().width;
    // The bar is 640 wide and centred: a design width of 720 would put it at x = 40. Slot
    // positions are relative to the bar, so the same kSlotX values hold on each screen.
    EXPECT_FLOAT_EQ(bar->getPositionX(), (designWidth - 640) * 0.5f) << screen.width << "x" << screen.height;
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0);
    expectInSlots("at the start");
    swipe(toolCentre(40), -90);
    // 8 frames are 0.13 s, enough for the 0.1 s move to end.
    runFrames(8);
    expectInSlots("after a turn");
    EXPECT_EQ(form->getCurrentPage(), 3);
  }
}

// Left turns bring the right neighbour to the middle, right turns the left one;
// by finger on a tool, by finger beside the tools, or called directly.
struct TurnCase {
  const char* name;
  bool left;
  enum { kOnTool, kBesideTools, kCall } how;
};

class DressFormTurnTest : public DressFormTest, public ::testing::WithParamInterface<TurnCase> {
 protected:
  // Makes one turn in the way the case asks for. The 90 points of a swipe are enough for a turn,
  // while the 40-point slide tested below still counts as a tap.
  void turn() {
    const TurnCase& c = GetParam();
    const float dx = c.left ? -90 : 90;
    switch (c.how) {
      case TurnCase::kOnTool:
        // Starts on whichever tool is in the middle now, so the same code serves each of the five
        // turns.
        swipe(toolCentre(form->getItemTypeList()[form->getCurrentPage()]), dx);
        break;
      case TurnCase::kBesideTools:
        swipe(besideTheTools(), dx);
        break;
      case TurnCase::kCall:
        if (c.left) {
          form->ScrollToLeftFunc();
        } else {
          form->ScrollToRightFunc();
        }
        break;
    }
  }
};

TEST_P(DressFormTurnTest, FiveTurnsComeBackToTheStartWithEveryToolInItsSlot) {
  const bool left = GetParam().left;
  for (int n = 1; n <= 5; ++n) {
    const int before = form->getCurrentPage();
    turn();
    // Only turns made by finger are checked for switching touch off; a direct call is not held to
    // that.
    if (GetParam().how != TurnCase::kCall) {
      EXPECT_FALSE(form->isTouchEnabled()) << "turn " << n;
    }
    runFrames(8);  // the 0.1 s move is over
    const std::string when = "after turn " + std::to_string(n);
    expectInSlots(when.c_str());
    // Adding 4 modulo 5 is one step back without a negative index: from page 0 it gives 4. From
    // page 2 left turns visit 3, 4, 0, 1, 2 and right turns 1, 0, 4, 3, 2.
    EXPECT_EQ(form->getCurrentPage(), (before + (left ? 1 : 4)) % 5) << when;
    EXPECT_EQ(form->getCurrentItem(), form->getItem(form->getItemTypeList()[form->getCurrentPage()])) << when;
    // Without this wait the next swipe would fall within the guard and be ignored.
    waitOutTheGuard();
    EXPECT_TRUE(form->isTouchEnabled()) << when;
  }
  // Compares the floats exactly, so even a small drift gathered over the five turns would fail.
  EXPECT_EQ(xs(), startX);
  EXPECT_EQ(form->getCurrentPage(), 2);
  // One whoosh for each turn, however it was made.
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 5u);
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

INSTANTIATE_TEST_SUITE_P(Turns, DressFormTurnTest,
                         ::testing::Values(TurnCase{"LeftOnATool", true, TurnCase::kOnTool},
                                           TurnCase{"RightOnATool", false, TurnCase::kOnTool},
                                           TurnCase{"LeftBesideTheTools", true, TurnCase::kBesideTools},
                                           TurnCase{"RightBesideTheTools", false, TurnCase::kBesideTools},
                                           TurnCase{"LeftCalled", true, TurnCase::kCall},
                                           TurnCase{"RightCalled", false, TurnCase::kCall}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

TEST_F(DressFormTest, AShortSlideIsATapNotATurn) {
  const reef::Vec2 at = toolCentre(40);
  press(at);
  moveTo(at + reef::Vec2(-40, 0));
  release(at + reef::Vec2(-40, 0));
  EXPECT_EQ(form->getCurrentPage(), 2);
  expectInSlots("after a 40-point slide");
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 1u) << "a tap on the middle tool";
}

TEST_F(DressFormTest, WithinHalfASecondOfATurnNoSwipeOrTapChangesAnything) {
  swipe(toolCentre(40), -90);
  runFrames(8);
  ASSERT_EQ(form->getCurrentPage(), 3);
  const std::map<int, float> after = xs();
  runFrames(20);  // 0.47 s after the turn
  swipe(toolCentre(42), -90);
  swipe(besideTheTools(), 90);
  tap(toolCentre(36));
  // Gives a move that was wrongly started the time to show before the positions are compared.
  runFrames(8);
  EXPECT_EQ(form->getCurrentPage(), 3);
  EXPECT_EQ(xs(), after);
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 1u);

  // The refused touches must not start the guard again: only 11 frames, about 0.18 s, are stepped
  // after them, so the next tap counts only if the time still runs from the first turn.
  runFrames(3);  // past 0.5 s
  tap(toolCentre(36));
  EXPECT_EQ(form->getCurrentPage(), 0) << "taps count again";
}

TEST_F(DressFormTest, ATapOnTheMiddleToolKeepsTheCarouselPlaysTheWhooshAndRebuildsItsSubMenu) {
  // Hidden first, so that the visible panel checked below can only come from the tap.
  form->setSubMenuStatus(false);
  tap(toolCentre(40));
  EXPECT_EQ(form->getCurrentPage(), 2);
  expectInSlots("after the tap");
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 1u);
  ASSERT_NE(form->getSubMenuPanel(), nullptr);
  EXPECT_TRUE(form->getSubMenuPanel()->isVisible());
  EXPECT_EQ(subMenuIds(form), player->getItemList()->getItemByID(40)->iconResIds);
  EXPECT_EQ(form->getCurrentItem(), form->getItem(40));
}

TEST_F(DressFormTest, ATapOnAnotherToolBringsItToTheMiddleAtOnceWithItsSubMenu) {
  tap(toolCentre(37));  // far right
  EXPECT_EQ(form->getCurrentPage(), 4);
  // No frame is stepped between the tap and this check: a tapped tool is put in its slot directly,
  // unlike a swipe with its 0.1 s move.
  expectInSlots("right after the tap");
  EXPECT_EQ(subMenuIds(form), player->getItemList()->getItemByID(37)->iconResIds);
  EXPECT_FALSE(form->isTouchEnabled());
}

// The framing per tool: close up with the earrings, full length otherwise.
TEST_F(DressFormTest, TheEarringsFrameTheHeroineCloseUpAndEveryOtherToolFullLength) {
  auto* person = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON));
  ASSERT_NE(person, nullptr);
  person->PlayPersonAniAndBlink(false);  // no bobbing: the framing alone moves her
  // A customer asks for something in this room, so she has a request bubble.
  player->missionRoom = ROOM_DRESS;
  player->missionItemId = 111;
  // Starts her at full length, so that the first case, the close-up, is a real change. The frames
  // after it let this move finish before anything is measured.
  person->MoveToPersonPosition(SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR);
  runFrames(30);
  reef::Node* upper = reef::ui::seekNodeByName(person, "Panel_person");
  reef::Node* bubble = requestBubble(person);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(bubble, nullptr);

  // `position` is in unscaled units and is multiplied by SUP_SCALE_X and SUP_SCALE_Y when
  // compared; `bubblePosition` is compared as it stands.
  struct Framing {
    int type;
    reef::Vec2 position;
    float scale;
    reef::Vec2 bubblePosition;
    float bubbleScale;
  };
  // The earrings come twice with another tool between them, so the change is seen in both
  // directions. The last two cases go from full length to full length, where the framing must stay
  // put.
  const Framing cases[] = {
      {36, SUP_ROLE_VECDRESSPOSNEAR, SUP_ROLE_SCALE_DRESSNEAR, {-276, 305}, 2.0f},
      {39, SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR, {-370, 265}, 3.0f},
      {36, SUP_ROLE_VECDRESSPOSNEAR, SUP_ROLE_SCALE_DRESSNEAR, {-276, 305}, 2.0f},
      {42, SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR, {-370, 265}, 3.0f},
      {37, SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR, {-370, 265}, 3.0f},
  };
  for (const Framing& c : cases) {
    // A tap inside the guard of the previous one would be ignored and leave the old framing.
    waitOutTheGuard();
    tap(toolCentre(c.type));
    runFrames(30);  // her 0.3 s move
    EXPECT_NEAR(upper->getPositionX(), c.position.x * SUP_SCALE_X, 0.01) << "tool " << c.type;
    EXPECT_NEAR(upper->getPositionY(), c.position.y * SUP_SCALE_Y, 0.01) << "tool " << c.type;
    EXPECT_NEAR(upper->getScale(), c.scale, 1e-4) << "tool " << c.type;
    EXPECT_NEAR(bubble->getPositionX(), c.bubblePosition.x, 0.01) << "tool " << c.type;
    EXPECT_NEAR(bubble->getPositionY(), c.bubblePosition.y, 0.01) << "tool " << c.type;
  }
}

TEST_F(DressFormTest, TheFirstCrownChosenShowsOnHerHead) {
  auto* person = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON));
  ASSERT_NE(person, nullptr);
  // Makes sure that the crown seen at the end comes from the choice below and was not there
  // before.
  ASSERT_FALSE(player->headwearShown);
  tap(toolCentre(37));
  // Calls the item directly with the id 130 instead of tapping an icon of the sub-menu.
  form->getItem(37)->RefreshItemAndMonsterImage(130);
  auto* headwear = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(person, "Image_toushi"));
  ASSERT_NE(headwear, nullptr);
  EXPECT_EQ(headwear->getRenderFile(), "res/dress/dress_huangguan01.png");
  EXPECT_TRUE(headwear->isVisible());
}

TEST_F(DressFormTest, TheRightButtonShowsTheWellDonePopupOverTheRoom) {
  form->RightBtnCallBackFunc();
  Form* popup = UIManager::instance()->findForm(WINDOW_WELLDONE);
  ASSERT_NE(popup, nullptr);
  // The popup hangs on the scene, not on the dress form.
  EXPECT_EQ(popup->getParent(), roomScene());
  EXPECT_EQ(popup->getLocalZOrder(), 5);
  form->RightBtnCallBackFunc();
  EXPECT_TRUE(reef::errorLines().empty()) << "a second press while it is up does nothing";
}

TEST_F(DressFormTest, TheEndOfTheRoomEarnsThePhotoRoomInMemoryAndShowsTheResult) {
  ASSERT_FALSE(player->photoRoomOpen);
  // The results are checked with no frame in between, so the post has to reach the form at once.
  notify::post(notify::kRoomResult);
  EXPECT_TRUE(player->photoRoomOpen);
  // A second store reads the file itself; the shared one could not tell a saved value from one
  // only in memory. A missing key reads as false here too.
  reef::SettingsStore onDisk;
  onDisk.open(temp.file("settings.json"));
  EXPECT_FALSE(onDisk.getBool("CameraLock", false)) << "the hub saves it";
  EXPECT_EQ(form->getCurrentPage(), DressForm::kNoToolPage);
  EXPECT_FALSE(form->getRoomLayout()->isVisible());
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 1u);
  EXPECT_NE(form->getChildByTag(GameForm::kResultPanelTag), nullptr);

  // Nothing turns once the tools are gone.
  swipe(besideTheTools(), -90);
  EXPECT_EQ(form->getCurrentPage(), DressForm::kNoToolPage);
}

TEST_F(DressFormTest, TheEndOfTheRoomOutsideTheDressRoomDoesNothing) {
  // Only the player's field changes while the dress form stays open, so it is this field that
  // decides whether the end of the room takes effect.
  player->currentRoom = ROOM_MAKEUP;
  form->TurnToJiesuanFormFuc();
  EXPECT_FALSE(player->photoRoomOpen);
  EXPECT_TRUE(form->getRoomLayout()->isVisible());
  EXPECT_EQ(form->getCurrentPage(), 2);
}

// A broken or incomplete layout logs what is missing, once for every missing
// piece, and leaves a room that still ends: nothing crashes, nothing turns.
struct BrokenLayout {
  // `logged` must occur in exactly one error line, while `linesAboutTheFile` counts all the lines
  // that mention dress.csb.
  const char* name;
  const char* text;
  const char* logged;
  size_t linesAboutTheFile;
};

// Built on DressRoomTest, because the set-up of DressFormTest insists on tool images that these
// layouts do not have.
class DressFormBrokenLayoutTest : public DressRoomTest, public ::testing::WithParamInterface<BrokenLayout> {};

TEST_P(DressFormBrokenLayoutTest, TheRoomOpensWithWhatThereIsAndSaysWhatIsMissing) {
  const std::filesystem::path overlay = std::filesystem::path(temp.path()) / "overlay";
  std::filesystem::create_directories(overlay);
  std::ofstream(overlay / "dress.csb") << GetParam().text;
  std::vector<std::string> paths = reef::FileUtils::instance().searchPaths();
  // Put in front of the other paths, so the broken dress.csb is found before the real one while
  // other files still come from the asset tree.
  paths.insert(paths.begin(), overlay.string());
  reef::FileUtils::instance().setSearchPaths(paths);

  player->customerId = 0;
  player->currentRoom = ROOM_DRESS;
  // Cleared just before the scene change, so the counts below cover only what opening the room
  // logs.
  reef::clearErrorLines();
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
  runFrames(40);
  DressForm* form = dressForm();
  ASSERT_NE(form, nullptr) << "the room still has its play form and menu bar";
  EXPECT_EQ(game_testing::errorLinesMentioning(GetParam().logged), 1u);
  EXPECT_EQ(game_testing::errorLinesMentioning("dress.csb"), GetParam().linesAboutTheFile);
  // The images must be null, not left unset, since callers use them to tell whether a tool exists.
  for (int i = 0; i < DressForm::kToolCount; ++i) EXPECT_EQ(form->getToolImage(i), nullptr);
  // This call and the tap after it have no tools to move; the test only asks that they do no harm.
  form->ScrollToLeftFunc();
  tap({320, 100});
  runFrames(40);
  // The end of the room is ignored in any other room, as tested above, so the room is set again
  // right before the call.
  player->currentRoom = ROOM_DRESS;
  form->TurnToJiesuanFormFuc();
  EXPECT_TRUE(player->photoRoomOpen) << "the room can still be finished";
}

// The first text cannot be parsed at all. The second is well-formed but its root has no children,
// so loading succeeds and the panels are what is missing.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DressFormBrokenLayoutTest,
    ::testing::Values(BrokenLayout{"NotJson", "{ this is not a layout", "dress.csb: not a layout file", 1},
                      BrokenLayout{
                          "NoToolBar",
                          R"({"version": 1, "root": {"type": "Node", "name": "Scene", "size": [640, 960]}})",
                          "has no panel Panel_daojulan", 3}),
    [](const ::testing::TestParamInfo<BrokenLayout>& info) { return info.param.name; });

}  // namespace
}  // namespace dress_test
