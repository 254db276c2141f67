// The photo room's form: the zoom of the focus scale, the focus sound and
// hint, the boy sent away and brought back, the shutter and the first photo's
// reward, on the real heroine, boy and background.
#include <gtest/gtest.h>

#include <set>

#include "GUI/Game/BgForm.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/MagazineForm.h"
#include "GUI/PictureWriter.h"
#include "GUI/UIManager.h"
#include "Sound/SoundMapping.h"
#include "game/heroine/HeroineTest.h"
#include "input/EventDispatcher.h"
#include "ui/ScrollView.h"

namespace heroine_testing {
namespace {

// The tests tap named widgets on the camera form and read the effect from the heroine's and boy's
// panels, the background's images, the recorded audio calls and the player.
class CameraFormTest : public HeroineTest {
 protected:
  void SetUp() override {
    HeroineTest::SetUp();
    // Without audio the base set-up has not prepared the scene, so the members below stay null.
    if (!audio) return;
    player->currentRoom = ROOM_PHOTO;
    background = static_cast<BgForm*>(UIFactory::instance()->showBackgroundForm(ROOM_PHOTO));
    // A failed ASSERT in SetUp() ends it and keeps the test body from running, so tests may use
    // the members without checking them.
    ASSERT_NE(background, nullptr);
    scene->addChild(background, formOrder(WINDOW_BACKGROUND));
    heroine = showHeroine(ROOM_PHOTO);
    boy = showBoy();
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(boy, nullptr);
    camera = showCamera();
    ASSERT_NE(camera, nullptr);
  }

  void TearDown() override {
    // A photo taken by the test may still be on its way to disk, so the writer must be idle before
    // the base class takes its things down.
    PictureWriter::instance().waitUntilIdle();
    HeroineTest::TearDown();
  }

  // Can be called again for a later visit once the earlier form is removed. It returns null when
  // the factory gives no form, so callers check the result.
  CameraForm* showCamera() {
    auto* form = static_cast<CameraForm*>(UIFactory::instance()->showCameraForm());
    if (form) scene->addChild(form, formOrder(WINDOW_CAMERA));
    runFrames(1);
    return form;
  }

  // Sends a touch down and up at the widget's centre through the dispatcher, as a finger would; a
  // 100 x 40 button is touched at its local point (50, 20). The widget must exist and be visible.
  // A failed ASSERT here ends only tap(), not the calling test.
  static void tap(reef::Node* root, const char* name) {
    auto* widget = find<reef::ui::Widget>(root, name);
    ASSERT_NE(widget, nullptr) << name;
    ASSERT_TRUE(widget->isVisible()) << name;
    const reef::Size size = widget->getContentSize();
    const Vec2 point = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(reef::TouchPhase::Began, 0, point);
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, 0, point);
  }

  // Design position and scale of a character's "Panel_person".
  static std::pair<Vec2, float> placeOf(Form* character) {
    // The panel must exist, since it is used unchecked. The pair holds the position first and the
    // x scale second.
    auto* panel = find(character, "Panel_person");
    return {panel->getPosition(), panel->getScaleX()};
  }

  // Counts the recorded plays whose file and loop flag both match, so a looping play is not
  // counted unless `loop` is true.
  size_t plays(RES_SOUND_ID id, bool loop = false) const {
    const std::string file = SoundMapping::getSoundPath(id);
    size_t count = 0;
    for (const reef::AudioCall& call : audio->calls())
      count += call.operation == "playEffect" && call.file == file && call.loop == loop;
    return count;
  }
  // Stops of the effects of sound `id` started so far.
  size_t stops(RES_SOUND_ID id) const {
    // Stops are matched by handle, so the calls are walked in order and each play of this sound
    // adds its handle first. If the sound got handle 7, a later stop of 7 counts one and a stop of
    // 8 counts nothing.
    std::set<reef::AudioHandle> handles;
    size_t count = 0;
    for (const reef::AudioCall& call : audio->calls()) {
      if (call.operation == "playEffect" && call.file == SoundMapping::getSoundPath(id))
        handles.insert(call.handle);
      if (call.operation == "stopEffect") count += handles.count(call.handle);
    }
    return count;
  }

  void toViewfinder() {
    tap(camera, "Button_danfan");
    runFrames(1);
  }

  BgForm* background = nullptr;
  PersonLayer* heroine = nullptr;
  PersonboyLayer* boy = nullptr;
  CameraForm* camera = nullptr;
};

TEST_F(CameraFormTest, ScrollingTheScaleBottomToTopZoomsHeroineBoyAndBackdropTogether) {
  // The second pass begins in the viewfinder where the first ended, so it returns to the studio,
  // sends the boy away there and gives him 30 frames to go.
  for (const bool withBoy : {true, false}) {
    SCOPED_TRACE(withBoy ? "with the boy" : "boy away");
    if (!withBoy) {
      tap(camera, "Button_return");
      runFrames(2);
      tap(camera, "Button_renguan");
      runFrames(30);
    }
    toViewfinder();
    reef::ui::ScrollView* scroll = camera->getFocusScroll();
    EXPECT_NEAR(camera->zoomFactor(), 0, 1e-3);
    // The top of the scale is zoom 1 and the bottom zoom 0. The 40 frames outlast the 0.5 s
    // scroll, so the values read below are final.
    scroll->scrollToTop(0.5f, false);
    runFrames(40);
    EXPECT_NEAR(camera->zoomFactor(), 1, 1e-3);
    const auto [girlAt, girlScale] = placeOf(heroine);
    EXPECT_NEAR(girlScale, 0.85f, 1e-3);
    // Beside the boy the heroine ends at x 200; alone she ends in the centre at 320.
    EXPECT_NEAR(girlAt.x, withBoy ? 200 : 320, 0.5f);
    EXPECT_NEAR(girlAt.y, 200, 0.5f);
    // The boy's panel is checked in both passes, so the zoom must keep moving him even while he is
    // away; he would otherwise come back at a stale size.
    const auto [boyAt, boyScale] = placeOf(boy);
    EXPECT_NEAR(boyScale, 0.65f, 1e-3);
    EXPECT_NEAR(boyAt.y, 400, 0.5f);
    EXPECT_NEAR(background->getBackdropImage()->getScaleX(), 1.2f, 1e-3);

    scroll->scrollToBottom(0.5f, false);
    runFrames(40);
    // At the bottom the heroine is small and high, 0.25 at y 670, against 0.85 at y 200 at the
    // top. The backdrop is back at its plain scale of 1.
    EXPECT_NEAR(placeOf(heroine).second, 0.25f, 1e-3);
    EXPECT_NEAR(placeOf(heroine).first.y, 670, 0.5f);
    EXPECT_NEAR(placeOf(boy).first.y, 670, 0.5f);
    EXPECT_NEAR(background->getBackdropImage()->getScaleX(), 1.0f, 1e-3);
  }
}

TEST_F(CameraFormTest, TheFocusSoundStartsWithTheFirstScrollAndStopsAtTheFirstStillTick) {
  toViewfinder();
  camera->getFocusScroll()->scrollToPercentVertical(50, 0.3f, false);
  runFrames(1);
  EXPECT_TRUE(camera->isLensSoundPlaying());
  // The sound must be started as a loop, and once only, however many frames the scroll lasts.
  EXPECT_EQ(plays(SoundMapping::SOUND_EFFECT_NIUJINGTOU, true), 1u);
  runFrames(16);  // still moving at the first tick (0.2 s)
  EXPECT_TRUE(camera->isLensSoundPlaying());
  runFrames(30);  // stopped at 0.3 s: the tick at 0.4 s finds it still, or at 0.6 s at the latest
  EXPECT_FALSE(camera->isLensSoundPlaying());
  // Still one play and now one stop: the sound was neither restarted during the scroll nor stopped
  // twice.
  EXPECT_EQ(plays(SoundMapping::SOUND_EFFECT_NIUJINGTOU, true), 1u);
  EXPECT_EQ(stops(SoundMapping::SOUND_EFFECT_NIUJINGTOU), 1u);
}

TEST_F(CameraFormTest, TheHintHandShowsOnlyUntilTheFirstScrollEver) {
  ASSERT_NE(camera->getFocusHintHand(), nullptr);
  EXPECT_TRUE(camera->getFocusHintHand()->isVisible());
  toViewfinder();
  camera->getFocusScroll()->scrollToTop(0.2f, false);
  runFrames(2);
  EXPECT_FALSE(camera->getFocusHintHand()->isVisible());
  // The player remembers the first scroll, not the form, which is why the new form below opens
  // with the hand already hidden.
  EXPECT_TRUE(player->readIsShowTiaojiaoAni());

  // The old form is removed and a frame run before the next is shown; `camera` must then be set
  // again, as the old pointer is no longer valid.
  camera->removeFromParent(true);
  runFrames(1);
  camera = showCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->getFocusHintHand()->isVisible()) << "a later visit";
}

TEST_F(CameraFormTest, TwoShutterTapsDuringTheFlashTakeOnePhoto) {
  toViewfinder();
  tap(camera, "Button_paizhao");
  // Five frames end within the flash, so the second tap reaches a button that is still visible but
  // must do nothing.
  runFrames(5);
  EXPECT_FALSE(camera->isShutterReady());
  tap(camera, "Button_paizhao");
  runFrames(30);
  EXPECT_EQ(plays(SoundMapping::SOUND_EFFECT_CAMERA), 1u);
  EXPECT_NE(UIManager::instance()->findForm(WINDOW_MAGAZINE), nullptr);
  EXPECT_TRUE(camera->isShutterReady());
  EXPECT_EQ(camera->getChildByTag(GameForm::kFlashTag), nullptr) << "the flash is gone";
}

TEST_F(CameraFormTest, TheFirstPhotoSetsTheFlagAndGivesTheSecondHouseLaterOnesLeaveIt) {
  reef::SettingsStore& store = reef::SettingsStore::instance();
  // Both marks must be unset at the start, or the shot below would not count as the first.
  ASSERT_FALSE(store.getBool(Player::kFirstPhotoKey, false));
  ASSERT_FALSE(player->GetSubMenuItemStatusByID(CameraForm::kPhotoHouse));
  toViewfinder();
  tap(camera, "Button_paizhao");
  // No frame runs between the tap and these checks: the flag and the house are given in the tap
  // itself, not when the flash ends.
  EXPECT_TRUE(store.getBool(Player::kFirstPhotoKey, false));
  EXPECT_TRUE(player->firstPhotoTaken);
  EXPECT_TRUE(player->GetSubMenuItemStatusByID(CameraForm::kPhotoHouse));
  // A second store opened on the file sees only what was written, while the shared one could hold
  // values not yet saved.
  reef::SettingsStore onDisk;
  onDisk.open(temp.file("settings.json"));
  EXPECT_TRUE(onDisk.getBool(Player::kFirstPhotoKey, false)) << "saved at once";

  // Lets the flash end and the cover open, then closes it, so that the form is back in the studio
  // for the second shot.
  runFrames(40);
  UIManager::instance()->findForm(WINDOW_MAGAZINE)->removeFromParent(true);
  player->firstPhotoTaken = false;  // as a tap on the home screen leaves it
  toViewfinder();
  tap(camera, "Button_paizhao");
  // The stored key is already true, so the second shot must not raise the player's flag again.
  EXPECT_FALSE(player->firstPhotoTaken) << "a later photo leaves the flags alone";
  EXPECT_TRUE(store.getBool(Player::kFirstPhotoKey, false));
}

TEST_F(CameraFormTest, SendingTheBoyAwayCentresTheHeroineAndBringingHimBackMovesHerAside) {
  // The 30 frames let the heroine's move finish before her place is read.
  tap(camera, "Button_renguan");
  runFrames(30);
  EXPECT_NEAR(placeOf(heroine).first.x, 320, 0.5f);
  EXPECT_FALSE(boy->isVisible());
  // Button_yifu goes and comes with the boy, and player->boyHidden records his absence outside the
  // form.
  EXPECT_FALSE(find(camera, "Button_yifu")->isVisible());
  EXPECT_TRUE(player->boyHidden);
  EXPECT_FALSE(camera->isBoyShownNow());

  tap(camera, "Button_renkai");
  runFrames(30);
  EXPECT_NEAR(placeOf(heroine).first.x, 200, 0.5f);
  EXPECT_TRUE(boy->isVisible());
  EXPECT_TRUE(find(camera, "Button_yifu")->isVisible());
  EXPECT_FALSE(player->boyHidden);
}

TEST_F(CameraFormTest, TheShutterHandsTheSceneToTheCoverAndReturnsToTheStudio) {
  // The boy is sent away before the shot so that the cover can be seen to take over that choice
  // from the camera: isWithBoy() must be false.
  tap(camera, "Button_renguan");
  runFrames(30);
  toViewfinder();
  EXPECT_FALSE(find(camera, "Panel_zhaoxiangguan")->isVisible());
  EXPECT_TRUE(find(camera, "Panel_paizhao")->isVisible());
  tap(camera, "Button_paizhao");
  runFrames(40);
  auto* cover = dynamic_cast<MagazineForm*>(UIManager::instance()->findForm(WINDOW_MAGAZINE));
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->isWithBoy());
  EXPECT_TRUE(find(camera, "Panel_zhaoxiangguan")->isVisible()) << "back in the studio 0.2 s after the flash";
  EXPECT_FALSE(find(camera, "Panel_paizhao")->isVisible());
  EXPECT_FALSE(camera->isShootingNow());
}

TEST_F(CameraFormTest, TheChoiceButtonsListTheEffectsAndTheBackdrops) {
  // Looks up one item from each list, 164 for the backdrops and 201 for the effects, and puts -1
  // for one that is not found. {164, -1} thus means that the backdrops are listed and the effects
  // are not.
  const auto listed = [&] {
    std::vector<int> tags;
    for (reef::ui::Widget* id : {reef::ui::seekWidgetByTag(camera->getSubMenuList(), 164),
                                 reef::ui::seekWidgetByTag(camera->getSubMenuList(), 201)})
      tags.push_back(id ? id->getTag() : -1);
    return tags;
  };
  EXPECT_EQ(listed(), (std::vector<int>{164, -1})) << "the backdrops at the start";
  tap(camera, "Button_te");
  runFrames(2);
  EXPECT_EQ(listed(), (std::vector<int>{-1, 201}));
  EXPECT_EQ(camera->getCurrentItem(), camera->getItem(CameraForm::kEffectTool));
  tap(camera, "Button_bei");
  runFrames(2);
  EXPECT_EQ(listed(), (std::vector<int>{164, -1}));
  EXPECT_EQ(camera->getCurrentItem(), camera->getItem(CameraForm::kBackdropTool));
}

TEST_F(CameraFormTest, ABackdropChoiceShowsItInTheStudioAndTheViewfinder) {
  // Cleared here so that the check at the end covers just the two refreshes below.
  reef::clearErrorLines();
  camera->RefreshBackgroundImage(165);
  ASSERT_NE(background->getBackdropImage(), nullptr);
  // One choice sets two pictures: 165 gives the file ending in _1 to the backdrop image and the
  // one ending in _2 to the background image.
  EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  EXPECT_EQ(background->getBackgroundImage()->getRenderFile(), "res/camera/camera_bg02_2.png");
  camera->RefreshBackgroundImage(170);  // not a backdrop: nothing changes
  EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(CameraFormTest, AGoldBackdropConfirmedWithoutTheGoldIsNeitherBoughtNorShown) {
  // Puts a known backdrop on show first, so that an unpaid change to 167 would be seen in the file
  // name.
  camera->RefreshBackgroundImage(165);
  // Leaves exactly 10 gold: from 250 it would spend 240. That is too little for the 40 asked.
  player->spendGold(player->totalGold - 10);
  EXPECT_FALSE(camera->JudgeSubmenuItemBuy(167));  // 40 gold: the buy tip asks
  reef::clearErrorLines();
  // Confirms the purchase although the gold is short. The gold must be checked again at this
  // point, and the refusal logs one line.
  camera->afterBuyItemSuccessFunc(nullptr);
  EXPECT_EQ(player->totalGold, 10);
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(167));
  EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

TEST_F(CameraFormTest, TheMenuBarLeavesTheViewfinderAndComesBackWithTheStudio) {
  MenuControl* menu = camera->getMenuControl();
  ASSERT_NE(menu, nullptr);
  // Both ways out of the viewfinder are tried on one form. Each pass ends in the studio, where the
  // next one must start, and 40 frames are enough for the shutter's flash and the return after it.
  for (const char* way : {"Button_return", "Button_paizhao"}) {
    SCOPED_TRACE(way);
    EXPECT_TRUE(menu->isVisible());
    toViewfinder();
    EXPECT_FALSE(menu->isVisible()) << "its gold counter would lie on the viewfinder's corner";
    tap(camera, way);
    runFrames(40);
    EXPECT_TRUE(find(camera, "Panel_zhaoxiangguan")->isVisible());
    EXPECT_TRUE(menu->isVisible());
  }
}

}  // namespace
}  // namespace heroine_testing
