// The boy's dress room: fixed tools chosen by a tap, the wardrobe that takes
// no touches, and the camera button to the photo room.
#include "Entity/ItemList.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "game/dress/DressRoomTest.h"
#include "ui/Helper.h"
#include "ui/Layout.h"

namespace dress_test {
namespace {

// Opens the boy's room for each test and notes where every tool stands, so that tests can show
// that no tool has moved.
class DressBoyFormTest : public DressRoomTest {
 protected:
  void SetUp() override {
    DressRoomTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the room.
    if (IsSkipped()) return;
    enterRoom(ROOM_DRESS_BOY);
    form = boyForm();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < DressBoyForm::kToolCount; ++i) {
      ASSERT_NE(form->getToolImage(i), nullptr) << i;
      home.push_back(form->getToolImage(i)->getPosition());
    }
  }

  reef::Vec2 toolCentre(int index) const { return centreOf(form->getToolImage(index)); }
  // Tag i of the boy's page dots shows the current-page picture.
  int litDot() const {
    // Without the panel every dot counts as missing and the result is -1.
    auto* dots = reef::ui::seekNodeByName(form->getRoomLayout(), "Panel_star");
    int lit = -1;
    for (int i = 0; i < DressBoyForm::kToolCount; ++i) {
      auto* dot = dynamic_cast<reef::ui::ImageView*>(dots ? dots->getChildByTag(i) : nullptr);
      // The result is -1 with no lit dot and -2 with more than one: a second lit dot turns the
      // index into -2, and further ones keep it there. A page number therefore matches only when
      // exactly one dot is lit.
      if (dot && dot->getRenderFile() == GameForm::kPageDotOn) lit = lit == -1 ? i : -2;
    }
    return lit;
  }

  DressBoyForm* form = nullptr;
  std::vector<reef::Vec2> home;
};

TEST_F(DressBoyFormTest, TheRoomOpensOnTheTrousersWithoutPageButtonsOrMenu) {
  // Pages are indexes into this list, so page 2 is type 46 and the wardrobe at index 4 is type 49.
  EXPECT_EQ(form->getItemTypeList(), (std::vector<int32_t>{44, 45, 46, 47, 49}));
  EXPECT_EQ(form->getCurrentPage(), 2);
  EXPECT_EQ(form->getCurrentItem(), form->getItem(46));
  EXPECT_EQ(litDot(), 2);
  MenuControl* menu = form->getMenuControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(reef::ui::seekNodeByName(menu, "Button_right")->isVisible());
  EXPECT_FALSE(reef::ui::seekNodeByName(menu, "Button_left")->isVisible());
  EXPECT_FALSE(reef::ui::seekNodeByName(menu, "Panel_menu")->isVisible());
}

TEST_F(DressBoyFormTest, ATapMakesAToolCurrentWithoutMovingAnyTool) {
  struct Case {
    int index, type;
  };
  // The room opens on page 2 and no case repeats the page before it, so each tap has to change
  // something.
  for (const Case c : {Case{0, 44}, Case{3, 47}, Case{1, 45}}) {
    tap(toolCentre(c.index));
    EXPECT_EQ(form->getCurrentPage(), c.index);
    EXPECT_EQ(form->getCurrentItem(), form->getItem(c.type));
    EXPECT_EQ(litDot(), c.index);
    EXPECT_TRUE(form->getSubMenuPanel()->isVisible());
    EXPECT_EQ(subMenuIds(form), player->getItemList()->getItemByID(c.type)->iconResIds);
    EXPECT_FALSE(form->isTouchEnabled());
    // 32 frames are about 0.53 s, enough for touches to be taken again before the next tap.
    runFrames(32);
    EXPECT_TRUE(form->isTouchEnabled());
  }
  for (int i = 0; i < DressBoyForm::kToolCount; ++i) EXPECT_EQ(form->getToolImage(i)->getPosition(), home[i]);
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 3u);
}

TEST_F(DressBoyFormTest, TheWardrobeTakesNoTouchesAndSwipesTurnNothing) {
  tap(toolCentre(4));
  EXPECT_EQ(form->getCurrentPage(), 2);
  // Still enabled, so the ignored tap did not start the pause that follows a tap on other tools.
  EXPECT_TRUE(form->isTouchEnabled());
  swipe(toolCentre(2), -120);
  EXPECT_EQ(form->getCurrentPage(), 2) << "no carousel here";
  runFrames(10);
  for (int i = 0; i < DressBoyForm::kToolCount; ++i) EXPECT_EQ(form->getToolImage(i)->getPosition(), home[i]);
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_CHONGTIAN), 0u);
}

TEST_F(DressBoyFormTest, TheCameraButtonLeadsToThePhotoRoom) {
  reef::Node* camera = reef::ui::seekNodeByName(form->getRoomLayout(), "Button_tocamera");
  ASSERT_NE(camera, nullptr);
  press(centreOf(camera));
  // The click sounds on the press, before the finger is lifted.
  EXPECT_EQ(soundsPlayed(SoundMapping::SOUND_EFFECT_DIANJI), 1u);
  release(centreOf(camera));
  // Lets the change of room run before the new room is looked at.
  runFrames(2);
  EXPECT_EQ(player->currentRoom, ROOM_PHOTO);
  EXPECT_EQ(roomScene()->getRoom(), ROOM_PHOTO);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DRESS_BOY), nullptr) << "the boy's room is gone";
}

}  // namespace
}  // namespace dress_test
