// The menu bar: its gold counter, its folding buttons and its page buttons.
#include <gtest/gtest.h>

#include "GUI/FormTable.h"
#include "GUI/Game/GameScene.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "Support/Notifications.h"
#include "anim/SkeletonAnimation.h"
#include "game/rooms/RoomTestSupport.h"
#include "ui/Button.h"
#include "ui/Helper.h"

namespace room_testing {
namespace {

class MenuControlTest : public RoomTest {
 protected:
  // Added to the scene without running a frame, so a test sees the menu as it was created until it
  // lets time pass.
  MenuControl* addMenu() {
    MenuControl* menu = MenuControl::create();
    scene->addChild(menu, 10);
    return menu;
  }
  // Null when the menu has no node of that name or when the node is not a button.
  static reef::ui::Button* button(MenuControl* menu, const char* name) {
    return dynamic_cast<reef::ui::Button*>(reef::ui::seekNodeByName(menu, name));
  }
  // The centre of a widget in world space.
  static Vec2 centre(reef::Node* node) {
    // Takes the middle of the node's own content box and converts it, so the result does not
    // depend on the anchor point or on the parent's position.
    const reef::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  // Press and release at one point. The touch goes to whatever takes touches there at that moment,
  // which lets the folding test hit two different buttons with the same coordinates.
  static void tapAt(Vec2 at) {
    press(at);
    release(at);
  }
};

TEST_F(MenuControlTest, TheGoldCounterCapsAt99999WithAPlus) {
  MenuControl* menu = addMenu();
  struct Case {
    int gold;
    const char* shown;
    bool plus;
  };
  // The edge lies between 99999, shown in full without the plus, and 100000, shown as 99999 with
  // it.
  for (const Case& c : {Case{0, "0", false}, Case{1234, "1234", false}, Case{99999, "99999", false},
                        Case{100000, "99999", true}, Case{250000, "99999", true}}) {
    menu->setGoldTotalSum(c.gold);
    EXPECT_EQ(menu->getGoldLabel()->getString(), c.shown) << c.gold;
    EXPECT_EQ(menu->getPlusImage()->isVisible(), c.plus) << c.gold;
  }
}

TEST_F(MenuControlTest, TheCounterShowsTheProfilesGoldAndFollowsItsChanges) {
  player->totalGold = 100000;
  MenuControl* menu = addMenu();
  EXPECT_EQ(menu->getGoldLabel()->getString(), "99999");
  EXPECT_TRUE(menu->getPlusImage()->isVisible());
  // 100000 - 1 = 99999: the text stays the same and only the plus goes, so the plus alone tells
  // the two sums apart.
  ASSERT_TRUE(player->spendGold(1));
  EXPECT_EQ(menu->getGoldLabel()->getString(), "99999");
  EXPECT_FALSE(menu->getPlusImage()->isVisible());
  // 99999 - 99990 = 9. The label changes without a call to the menu, so it follows the profile by
  // itself.
  ASSERT_TRUE(player->spendGold(99990));
  EXPECT_EQ(menu->getGoldLabel()->getString(), "9");

  // A count-up pays first, then shows the coins arriving: the counter only shows.
  player->earnGold(5);
  EXPECT_EQ(menu->getGoldLabel()->getString(), "14");
  menu->setGoldTotalSum(10);
  EXPECT_EQ(menu->getGoldLabel()->getString(), "10");
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kTotalGoldKey, -1), 14) << "the economy saved, not the counter";
}

TEST_F(MenuControlTest, OpeningTwiceQuicklyStartsOneAnimationAndClosingWaitsForTheFade) {
  MenuControl* menu = addMenu();
  reef::ui::Button* open = button(menu, "Button_open");
  reef::ui::Button* close = button(menu, "Button_close");
  reef::ui::Button* home = button(menu, "Button_home");
  // Taken before the first tap, because the close button appears at the same place and is tapped
  // there later.
  const Vec2 openAt = centre(open);
  const Vec2 homeStart = home->getPosition();
  audio->clearCalls();
  tapAt(openAt);
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_FALSE(open->isVisible());
  EXPECT_TRUE(close->isVisible());
  tapAt(openAt);  // lands on the close button, which waits for the fade
  EXPECT_TRUE(close->isVisible());
  // Two taps, one sound: the second tap neither restarted the opening nor began a closing.
  EXPECT_EQ(playedEffects().size(), 1u);

  // Brackets the end of the fade: at 0.55 s the menu is still disabled, at 0.65 s it is enabled
  // again.
  runSeconds(0.55f);
  EXPECT_FALSE(menu->isEnabled()) << "the home button is still fading in";
  runSeconds(0.1f);
  EXPECT_TRUE(menu->isEnabled());
  // Gives the home button time to finish its move as well, since its final place is compared
  // exactly below.
  runSeconds(0.3f);
  const reef::Size size = open->getContentSize();
  // Unfolded, the home button rests one button width plus 10 units to the right of where it
  // started, on the same height.
  EXPECT_EQ(home->getPosition(), Vec2(homeStart.x + size.width + 10, homeStart.y));
  EXPECT_EQ(home->getOpacity(), 255);

  tapAt(openAt);
  // The open button is back at once, but the menu stays disabled until the others have folded in.
  EXPECT_TRUE(open->isVisible());
  EXPECT_FALSE(menu->isEnabled());
  runSeconds(0.7f);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(home->getPosition(), open->getPosition());
  EXPECT_EQ(home->getOpacity(), 0);
  EXPECT_FALSE(home->isVisible()) << "a folded button takes no touch";
}

TEST_F(MenuControlTest, TheSoundButtonsSwapAndSwitchTheSound) {
  MenuControl* menu = addMenu();
  reef::ui::Button* on = button(menu, "Button_sound_on");
  reef::ui::Button* off = button(menu, "Button_sound_off");
  ASSERT_TRUE(SoundManage::instance()->isSoundOn());
  EXPECT_FALSE(on->isVisible()) << "folded away";
  // The buttons are visible straight after this call, with no time run, so the handlers below can
  // be called at once.
  menu->MenuOpen(0);
  EXPECT_TRUE(on->isVisible());
  EXPECT_FALSE(off->isVisible());
  // The handlers are called directly with Began and then Ended, the order a real touch brings, so
  // the buttons' places and fades play no part.
  menu->onMusicOnButtonClicked(on, TouchType::Began);
  menu->onMusicOnButtonClicked(on, TouchType::Ended);
  EXPECT_FALSE(SoundManage::instance()->isSoundOn());
  EXPECT_TRUE(off->isVisible());
  EXPECT_FALSE(on->isVisible());
  menu->onMusicOffButtonClicked(off, TouchType::Began);
  menu->onMusicOffButtonClicked(off, TouchType::Ended);
  EXPECT_TRUE(SoundManage::instance()->isSoundOn());
  EXPECT_TRUE(on->isVisible());
}

TEST_F(MenuControlTest, TheHubHidesWhatItDoesNotUse) {
  MenuControl* menu = addMenu();
  menu->setLeftBtnVisible(false);
  menu->setRightBtnVisible(false);
  menu->setToDressBtnVisible(false);
  menu->setToMakeupBtnVisible(false);
  for (const char* name : {"Button_left", "Button_right", "Button_todress", "Button_tomakeup"}) {
    EXPECT_FALSE(button(menu, name)->isVisible()) << name;
  }
  menu->setCommonPanelVisible(false);
  EXPECT_FALSE(reef::ui::seekNodeByName(menu, "Panel_menu")->isVisible());
  // Outside a room the gift box never comes, whatever the video.
  runSeconds(5.1f);
  EXPECT_EQ(menu->getGiftBox(), nullptr);
}

// Reuses the helpers of the menu tests, but works on the menu that the room scene builds for
// itself.
class MenuInRoomTest : public MenuControlTest {
 protected:
  void TearDown() override {
    // The scenes end before the base class takes its own things down; without audio this step is
    // skipped.
    if (audio) endScenes();
    MenuControlTest::TearDown();
  }
  GameScene* enterRoom() {
    // The room is chosen before the scene change, because the scene builds the room that is
    // current at that moment.
    player->currentRoom = ROOM_SPA;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    runFrames(1);
    return dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
  }
};

TEST_F(MenuInRoomTest, TheGiftBoxComesOnlyWithAVideoAndIsTouchableAfterItsFadeIn) {
  GameScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  MenuControl* menu = room->getMenuControl();
  ASSERT_NE(menu, nullptr);
  // One whole check passes without a video, so a box after the next one can only come from the
  // change to true.
  videoReady = false;
  runSeconds(5.1f);
  EXPECT_EQ(menu->getGiftBox(), nullptr);

  videoReady = true;
  // 5.1 + 5.0 = 10.1 s in all: the second check was about 0.1 s ago, which catches the box in the
  // middle of its fade-in.
  runSeconds(5.0f);
  reef::SkeletonAnimation* box = menu->getGiftBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->getTag(), MenuControl::kGiftBoxTag) << "still fading in";
  runSeconds(0.6f);
  EXPECT_EQ(box->getTag(), MenuControl::kGiftBoxTag);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->getParent()->isVisible());

  // A touch inside its outline asks for the gift video, over the menu bar.
  const reef::Rect bounds = box->getSkeletonBounds();
  // The skeleton's bounds are in the box's own space, while a press needs world coordinates.
  const Vec2 inside = box->convertToWorldSpace({bounds.midX(), bounds.midY()});
  press(inside);
  release(inside);
  Form* popup = UIManager::instance()->findForm(WINDOW_VIDEO);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getParent(), menu);
  EXPECT_EQ(popup->getLocalZOrder(), MenuControl::kPopupOrder);
  // Taken away by hand and not answered, so the notification below is what removes the box.
  popup->removeFromParent(true);
  runFrames(1);

  // The video popup removes it; the check starts again.
  notify::post(notify::kGiftVideoInRoom);
  EXPECT_EQ(menu->getGiftBox(), nullptr);
  runSeconds(5.1f);
  EXPECT_NE(menu->getGiftBox(), nullptr);
}

TEST_F(MenuInRoomTest, TheCameraFlashesThenShowsThePhotoOfTheRoom) {
  GameScene* room = enterRoom();
  ASSERT_NE(room, nullptr);
  MenuControl* menu = room->getMenuControl();
  ASSERT_NE(menu, nullptr);
  menu->MenuOpen(0);
  // Lets the unfolding end first; otherwise the disabled menu after the camera tap could still be
  // due to the opening animation.
  runSeconds(1);
  reef::ui::Button* camera = button(menu, "Button_camera");
  audio->clearCalls();
  menu->onCameraButtonClicked(camera, TouchType::Began);
  menu->onCameraButtonClicked(camera, TouchType::Ended);
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_CAMERA)});
  EXPECT_FALSE(menu->isEnabled()) << "no second photo while the flash runs";
  EXPECT_NE(menu->getChildByTag(MenuControl::kFlashTag), nullptr);
  // Long enough for the flash to end. The flash node is then gone, the menu answers again and the
  // photo form is up, all within the 0.45 s.
  runSeconds(0.45f);
  EXPECT_EQ(menu->getChildByTag(MenuControl::kFlashTag), nullptr);
  EXPECT_TRUE(menu->isEnabled());
  Form* photo = UIManager::instance()->findForm(WINDOW_PHOTO);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->getParent(), room);
  EXPECT_EQ(photo->getLocalZOrder(), formOrder(WINDOW_PHOTO));
}

}  // namespace
}  // namespace room_testing
