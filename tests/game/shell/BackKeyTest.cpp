// The back key's dispatch by scene: exit dialog, closing the topmost popup,
// going home, or the "leave the room?" box.
#include <gtest/gtest.h>

#include <vector>

#include "GUI/DialogBase.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "SelectScene.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"

namespace shell_test {
namespace {

// Begins every test on the logo scene and offers helpers that walk to a scene, fill it with stub
// forms and press the key. SupSDK's host call log stands in for a real exit: a test sees that the
// game asked to quit by counting the calls recorded there.
class BackKeyTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::instance()->onGameInit();
    runFrames(1);
  }

  // Builds the scene of that id the way the game gets there.
  void goTo(ESceneID id) {
    // The room is entered from the hub, so the hub scene is built first and then replaced within
    // the same frame.
    if (id == SCENE_GAME) SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    SceneManager::instance()->onStatusChanged(id);
    runFrames(1);
    // A failing ASSERT returns from goTo alone; the calling test still runs on with the wrong
    // scene.
    ASSERT_EQ(SceneManager::instance()->getCurrentSceneId(), id);
  }

  static reef::Scene* runningScene() { return reef::Director::instance().getRunningScene(); }

  // A popup in the running scene that does not answer the key itself.
  static StubForm* openPopup(WINDOW_ID id) {
    // The form registers under its id on construction, and joining the scene keeps it alive past
    // the end of the frame. All popups get the same z order of 10, so the z order says nothing
    // about which one should close first.
    StubForm* popup = StubForm::create(id);
    runningScene()->addChild(popup, 10);
    return popup;
  }

  // One form that answers the back key, as the heroine layer does in a room.
  static void addKeyForm() { runningScene()->addChild(StubForm::create(WINDOW_PERSON, true), 1); }

  // Sends key down and key up as one full press, then runs a frame so that a closed popup or a
  // scene switch has settled before the test looks.
  static void pressBack() {
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(reef::KeyCode::Back, true);
    dispatcher.dispatchKey(reef::KeyCode::Back, false);
    runFrames(1);
  }

  // The count is a running total over the whole log, so a test with two exits expects 1 and then
  // 2.
  static size_t exitCalls() {
    size_t count = 0;
    for (const HostCallLog::Call& call : SupSDK::instance()->getHostCalls().calls())
      count += call.name == "ExitGame";
    return count;
  }
};

TEST_F(BackKeyTest, OnTheLogoAndHomeScreensItAsksTheHostToExit) {
  pressBack();
  // Only the host is asked to exit; the game itself stays in its scene, hence the unchanged scene
  // id after each press.
  EXPECT_EQ(exitCalls(), 1u);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_LOGO);
  goTo(SCENE_HOME);
  pressBack();
  EXPECT_EQ(exitCalls(), 2u);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_HOME);
}

TEST_F(BackKeyTest, OtherKeysDoNothing) {
  // Sent on the logo scene, where the back key would raise the count to 1, so a count of 0 shows
  // that the key code is checked.
  reef::Director::instance().getEventDispatcher().dispatchKey(reef::KeyCode::Menu, false);
  EXPECT_EQ(exitCalls(), 0u);
}

// One row of the close-order table. The name becomes the suffix of the gtest case, so it must be
// unique and made of letters, digits or underscores.
struct PopupCase {
  const char* name;
  ESceneID scene;
  std::vector<WINDOW_ID> open;
  WINDOW_ID closed;  // WINDOW_NONE: none closes
};

class BackKeyPopupTest : public BackKeyTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(BackKeyPopupTest, ClosesTheFirstOpenPopupInOrder) {
  const PopupCase& c = GetParam();
  goTo(c.scene);
  // The popups opened next do not listen to keys, so this form is the one that receives the press
  // in their place.
  addKeyForm();
  for (WINDOW_ID id : c.open) openPopup(id);
  pressBack();
  for (WINDOW_ID id : c.open) {
    // One comparison checks both directions. In "HubShop" the house must be gone (true == true)
    // and the photo must still be found (false == false), so closing two popups at one press fails
    // as well.
    EXPECT_EQ(UIManager::instance()->findForm(id) == nullptr, id == c.closed) << "window " << id;
  }
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), c.scene) << "no scene change";
  EXPECT_EQ(exitCalls(), 0u);
}

// Each room row drops the winner of the row before, which spells out the full order: dialog,
// photo, buy tip, video, well done, magazine. A new closable popup needs a row that has it open
// together with its neighbours in that order.
INSTANTIATE_TEST_SUITE_P(
    Popups, BackKeyPopupTest,
    ::testing::Values(
        PopupCase{"HubDialogBeforeShop", SCENE_SELECT, {WINDOW_HOUSE, WINDOW_DIALOG}, WINDOW_DIALOG},
        PopupCase{"HubShop", SCENE_SELECT, {WINDOW_HOUSE, WINDOW_PHOTO}, WINDOW_HOUSE},
        PopupCase{"HubPhoto", SCENE_SELECT, {WINDOW_PHOTO}, WINDOW_PHOTO},
        PopupCase{"HubIgnoresOthers", SCENE_SELECT, {WINDOW_PHOTO, WINDOW_VIDEO}, WINDOW_PHOTO},
        PopupCase{
            "RoomDialogFirst",
            SCENE_GAME,
            {WINDOW_MAGAZINE, WINDOW_WELLDONE, WINDOW_VIDEO, WINDOW_BUY_TIP, WINDOW_PHOTO, WINDOW_DIALOG},
            WINDOW_DIALOG},
        PopupCase{"RoomPhoto",
                  SCENE_GAME,
                  {WINDOW_MAGAZINE, WINDOW_WELLDONE, WINDOW_VIDEO, WINDOW_BUY_TIP, WINDOW_PHOTO},
                  WINDOW_PHOTO},
        PopupCase{"RoomBuyTip",
                  SCENE_GAME,
                  {WINDOW_MAGAZINE, WINDOW_WELLDONE, WINDOW_VIDEO, WINDOW_BUY_TIP},
                  WINDOW_BUY_TIP},
        PopupCase{"RoomVideo", SCENE_GAME, {WINDOW_MAGAZINE, WINDOW_WELLDONE, WINDOW_VIDEO}, WINDOW_VIDEO},
        PopupCase{"RoomWellDone", SCENE_GAME, {WINDOW_MAGAZINE, WINDOW_WELLDONE}, WINDOW_WELLDONE},
        PopupCase{"RoomMagazine", SCENE_GAME, {WINDOW_MAGAZINE}, WINDOW_MAGAZINE}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(BackKeyTest, InTheHubWithNoPopupItGoesHome) {
  goTo(SCENE_SELECT);
  addKeyForm();
  pressBack();
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_HOME);
}

TEST_F(BackKeyTest, APopupThatIsNotAChildOfTheSceneStaysAndStillStopsTheKey) {
  goTo(SCENE_SELECT);
  addKeyForm();
  StubForm* holder = openPopup(WINDOW_LIZI);
  // The house form is registered, so a lookup by id finds it, but its parent is the holder and not
  // the scene. The press is used up on it without closing it, and therefore does not go on to
  // leave the hub.
  holder->addChild(StubForm::create(WINDOW_HOUSE));
  pressBack();
  EXPECT_NE(UIManager::instance()->findForm(WINDOW_HOUSE), nullptr);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT);
}

TEST_F(BackKeyTest, InARoomWithNoPopupItAsksWhetherToLeaveAndYesGoesHome) {
  goTo(SCENE_GAME);
  addKeyForm();
  pressBack();
  auto* box = dynamic_cast<DialogBase*>(UIManager::instance()->findForm(WINDOW_DIALOG));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->typeName(), "Dialog_YesNo");
  EXPECT_EQ(box->getText(), getMessageStringID("Item2"));
  EXPECT_FALSE(box->getText().empty());
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_GAME);

  // With the box open, the same key form must close it instead of asking a second time.
  pressBack();
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr) << "the key closes the box first";
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_GAME);

  // Calls the answer handler directly, without a box on screen: NO leaves the room running, and
  // YES switches to the home scene at once, before another frame runs.
  auto* person = UIManager::instance()->findForm(WINDOW_PERSON);
  person->onHomeBtnCallBack(MBCLICK_NO, nullptr);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_GAME);
  person->onHomeBtnCallBack(MBCLICK_YES, nullptr);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_HOME);
}

// Two forms listening in one scene, as the hub with its congratulation popup:
// each press acts once, in the close order.
TEST_F(BackKeyTest, WithTwoListeningFormsOnePressActsOnce) {
  goTo(SCENE_SELECT);
  addKeyForm();
  // This form listens too, so a single press reaches two listeners. Without a guard the second one
  // would act on the state left by the first.
  runningScene()->addChild(StubForm::create(WINDOW_CONGRATULATION, true), 10);
  openPopup(WINDOW_HOUSE);
  pressBack();
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_HOUSE), nullptr);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT) << "the shop closed; the hub stays";

  // The congratulation form does not hold the player back: with the shop gone, this press goes
  // home. The home scene asks for an exit on its own presses, so the count of 0 shows that the key
  // did not carry over into it.
  pressBack();
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_HOME);
  EXPECT_EQ(exitCalls(), 0u) << "the same press must not also leave the home screen";
  pressBack();
  EXPECT_EQ(exitCalls(), 1u);
}

}  // namespace
}  // namespace shell_test
