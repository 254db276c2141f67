// The logo and loading forms on the shipped "logo.csb".
#include <gtest/gtest.h>

#include "GUI/Game/GameScene.h"
#include "GUI/LoadingForm.h"
#include "GUI/LogoForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "anim/SkeletonAnimation.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"

namespace shell_test {
namespace {

// Launches the game as far as the logo scene, so each test starts with a live logo form.
class LogoAndLoadingFormTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::instance()->onGameInit();
    runFrames(1);
  }

  static reef::Node* child(Form* form, const char* name) { return reef::ui::seekNodeByName(form, name); }

  // The first child of the panel of the given kind.
  template <typename T>
  static T* held(Form* form, const char* panel) {
    // Gives null both when the panel is missing and when it holds no child of that kind. Only
    // direct children are looked at.
    reef::Node* node = child(form, panel);
    if (!node) return nullptr;
    for (reef::Node* inner : node->getChildren()) {
      if (auto* found = dynamic_cast<T*>(inner)) return found;
    }
    return nullptr;
  }

  // Counts over the whole log, so a test that cares about one step takes the count before it and
  // compares.
  static size_t hostCallsNamed(const std::string& name) {
    size_t count = 0;
    for (const HostCallLog::Call& call : SupSDK::instance()->getHostCalls().calls())
      count += call.name == name;
    return count;
  }
};

TEST_F(LogoAndLoadingFormTest, TheLogoPlaysItsLoopsWithTheFishHidden) {
  Form* logo = UIManager::instance()->findForm(WINDOW_LOGO);
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->isKeyboardEnabled()) << "the back key asks the host to exit";
  EXPECT_FALSE(child(logo, "Panel_person")->isVisible()) << "only the loading form shows the fish";
  auto* fish = held<reef::SkeletonAnimation>(logo, "Panel_person");
  ASSERT_NE(fish, nullptr);
  ASSERT_NE(fish->getCurrent(0), nullptr);
  EXPECT_EQ(fish->getCurrent(0)->animationName(), "animation");
  EXPECT_TRUE(fish->getCurrent(0)->loop());
  reef::Node* row = child(logo, "Panel_loading")->getChildren().front();
  // Exactly one action: a loop that was started twice would show up as 2.
  ASSERT_EQ(row->getNumberOfRunningActions(), 1u);
  // The message after << is evaluated only if the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(LogoAndLoadingFormTest, OnATallScreenTheBackgroundStretchesAndWidgetsSpreadOut) {
  // SetUp has already launched on the default screen. The director and the scene manager are
  // thrown away and the screen is changed before the second launch, so that the logo is laid out
  // for the new size.
  reef::Director::instance().reset();
  SceneManager::destroyInstance();
  setScreen({720, 1280});
  SceneManager::instance()->onGameInit();
  Form* logo = UIManager::instance()->findForm(WINDOW_LOGO);
  ASSERT_NE(logo, nullptr);
  reef::Node* background = child(logo, "Image_bg");
  EXPECT_FLOAT_EQ(background->getScaleX(), 1);
  // A 720x1280 screen keeps the design width of 640 and gets a height of 640 * 1280 / 720 =
  // 1137.78. Against the authored 960 that is a factor of about 1.185, which moves the loading
  // panel from y 180 to about 213.
  EXPECT_NEAR(background->getScaleY(), 1137.78f / 960, 1e-4);
  EXPECT_NEAR(background->getPositionY(), 480 * SUP_SCALE_Y, 1e-3) << "authored at y 480";
  EXPECT_NEAR(child(logo, "Panel_loading")->getPositionY(), 180 * SUP_SCALE_Y, 1e-3) << "authored at y 180";
  EXPECT_EQ(child(logo, "Panel_loading")->getScaleY(), 1) << "widgets keep their size";
}

TEST_F(LogoAndLoadingFormTest, TheLoadingFormShowsTheFishIgnoresTheBackKeyAndStartsTheRoomAfter3s) {
  SceneManager::instance()->onStatusChanged(SCENE_SELECT);
  runFrames(1);
  // Earlier scenes may have hidden the banner already, so only the increase by one counts.
  const size_t bannerHides = hostCallsNamed("hideBannerAD");
  // As the hub does once a door is chosen: it stops taking the back key and shows the loading form.
  auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  ASSERT_NE(hub, nullptr);
  hub->turnToGameScene(0);
  Form* loading = UIManager::instance()->findForm(WINDOW_LOADING);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getParent(), reef::Director::instance().getRunningScene());
  EXPECT_EQ(loading->getLocalZOrder(), 5);
  EXPECT_EQ(hostCallsNamed("hideBannerAD"), bannerHides + 1);
  EXPECT_FALSE(loading->isKeyboardEnabled());
  EXPECT_TRUE(child(loading, "Panel_person")->isVisible());

  reef::Director::instance().getEventDispatcher().dispatchKey(reef::KeyCode::Back, false);
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT) << "the back key is not taken";

  // 3 s are 180 frames: after 179 the form is still there, and the next frame both removes it and
  // switches to the room.
  runFrames(179);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOADING), loading);
  runFrames(1);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOADING), nullptr) << "it removed itself";
  EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_GAME);
  EXPECT_NE(dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene()), nullptr);
}

}  // namespace
}  // namespace shell_test
