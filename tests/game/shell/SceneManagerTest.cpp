/*
 * Checks how the scene manager launches the game, swaps scenes and cleans up after them, and how
 * the app picks its design size. The tests drive it through onGameInit and onStatusChanged: the
 * current id changes at once, and the director's running scene is looked at after a frame. Scenes
 * that are created but never run serve to trigger the clean-up, which is followed in steps of one
 * millisecond. The last part launches the whole app on several screen sizes and compares the
 * global design size and scales.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GameApp.h"
#include "HomeScene.h"
#include "LogoScene.h"
#include "SceneManager.h"
#include "SelectScene.h"
#include "game/shell/ShellTest.h"
#include "render/NodeGrid.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

namespace shell_test {
namespace {

class SceneManagerTest : public ShellTest {
 protected:
  static SceneManager* scenes() { return SceneManager::instance(); }
  static reef::Scene* runningScene() { return reef::Director::instance().getRunningScene(); }

  // A texture only the cache holds.
  static reef::Texture2D* cacheUnusedTexture(const std::string& key) {
    reef::Texture2D* texture = reef::Texture2D::createEmpty(4, 4);
    reef::TextureCache::instance().addTexture(key, texture);
    return texture;
  }
};

TEST_F(SceneManagerTest, GameInitShowsTheLogoOnceAndAddsTheResFolder) {
  scenes()->onGameInit();
  const auto& paths = reef::FileUtils::instance().searchPaths();
  ASSERT_FALSE(paths.empty());
  // The folder is appended, so paths that were set earlier are searched before it.
  EXPECT_EQ(paths.back(), "res");
  reef::Scene* logo = runningScene();
  EXPECT_NE(dynamic_cast<LogoScene*>(logo), nullptr);
  EXPECT_EQ(scenes()->getCurrentScene(), logo);
  Form* logoForm = UIManager::instance()->findForm(WINDOW_LOGO);
  ASSERT_NE(logoForm, nullptr);

  // A repeated init must change nothing: the same scene and the same form object are still there a
  // frame later.
  scenes()->onGameInit();
  runFrames(1);
  EXPECT_EQ(runningScene(), logo);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOGO), logoForm);
  EXPECT_EQ(scenes()->getCurrentSceneId(), SCENE_LOGO);
}

TEST_F(SceneManagerTest, SwitchingToTheCurrentIdBuildsNothing) {
  scenes()->onGameInit();
  scenes()->onStatusChanged(SCENE_HOME);
  runFrames(1);
  reef::Scene* home = runningScene();
  ASSERT_NE(dynamic_cast<HomeScene*>(home), nullptr);
  Form* homeForm = UIManager::instance()->findForm(WINDOW_HOME);
  // Taken after the home form has been built. A second home form would start the music again and
  // raise this number.
  const size_t musicCalls = filesOf("playMusic").size();

  scenes()->onStatusChanged(SCENE_HOME);
  runFrames(1);
  EXPECT_EQ(runningScene(), home);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_HOME), homeForm);
  EXPECT_EQ(filesOf("playMusic").size(), musicCalls) << "no second home form restarted the music";
}

TEST_F(SceneManagerTest, SwitchesReplaceTheSceneAtOnceAndReleaseTheOldOne) {
  scenes()->onGameInit();
  scenes()->onStatusChanged(SCENE_SELECT);
  // Read before any frame has run: the manager already answers with the new scene, while the old
  // scene's form is looked up only after the frame that lets it go.
  EXPECT_EQ(scenes()->getCurrentSceneId(), SCENE_SELECT);
  auto* hub = dynamic_cast<SelectScene*>(scenes()->getCurrentScene());
  ASSERT_NE(hub, nullptr);
  runFrames(1);
  EXPECT_EQ(runningScene(), hub);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOGO), nullptr) << "the logo scene went";
  EXPECT_NE(dynamic_cast<SelectForm*>(hub->getSelectForm()), nullptr) << "the hub's form";
  EXPECT_EQ(hub->getSelectForm(), UIManager::instance()->findForm(WINDOW_SELECT));
  EXPECT_EQ(filesOf("playMusic").back(), "res/Sound/android/music_game.ogg");
}

TEST_F(SceneManagerTest, TheRoomSceneReplacesTheHub) {
  scenes()->onGameInit();
  scenes()->onStatusChanged(SCENE_SELECT);
  runFrames(1);
  scenes()->onStatusChanged(SCENE_GAME);
  runFrames(1);
  EXPECT_EQ(scenes()->getCurrentSceneId(), SCENE_GAME);
  auto* room = dynamic_cast<GameScene*>(runningScene());
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(scenes()->getCurrentScene(), room);
  EXPECT_NE(room->getBgForm(), nullptr);
}

TEST_F(SceneManagerTest, TheHubRipplesForOneSecondThenDrawsWithoutItsGrid) {
  scenes()->onGameInit();
  scenes()->onStatusChanged(SCENE_SELECT);
  runFrames(1);
  reef::NodeGrid* grid = nullptr;
  for (reef::Node* child : runningScene()->getChildren()) {
    if (auto* found = dynamic_cast<reef::NodeGrid*>(child)) grid = found;
  }
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getLocalZOrder(), 0);
  ASSERT_NE(grid->getRipple(), nullptr);
  EXPECT_EQ(grid->getRipple()->getDuration(), 1.0f);
  EXPECT_EQ(grid->getRipple()->getGridSize(), reef::Size(50, 50));
  // The middle of the 640x960 design screen.
  EXPECT_EQ(grid->getRipple()->getCenter(), reef::Vec2(320, 480));
  EXPECT_EQ(grid->getRipple()->getRadius(), 800);
  EXPECT_EQ(grid->getRipple()->getWaves(), 3u);
  EXPECT_EQ(grid->getRipple()->getAmplitude(), 30);
  EXPECT_NE(grid->getGrid(), nullptr);
  // Together with the frame above this makes 59 of the 60 frames in one second, so the effect is
  // still on; the two frames below pass its end.
  runFrames(58);
  EXPECT_NE(grid->getGrid(), nullptr) << "still rippling";
  runFrames(2);
  EXPECT_EQ(grid->getGrid(), nullptr) << "drawn normally after 1 s";
}

TEST_F(SceneManagerTest, AGoneSceneDropsUnusedFramesAtOnceAndTexturesOnce002sLater) {
  reef::Scene* keeper = reef::Scene::create();
  // A separate scene stays on screen, so the scenes created below are never run and die with the
  // autorelease pool.
  reef::Director::instance().runWithScene(keeper);
  reef::SpriteFrameCache::instance().addSpriteFrame(
      reef::SpriteFrame::createWithTexture(cacheUnusedTexture("a")), "unused_frame");
  LogoScene::create();
  // Steps of 1 ms are needed because an ordinary frame of about 17 ms is too coarse to follow a 20
  // ms delay.
  runFrames(1, 0.001f);  // the pool drains: the scene goes
  EXPECT_EQ(reef::SpriteFrameCache::instance().getSpriteFrameByName("unused_frame"), nullptr) << "at once";

  // Counted in frames of 1 ms: the first scene goes at 1, which sets the clear for about 21. The
  // second goes at 12 and moves it to about 32. The check at 24 still finds both textures, and the
  // check at 34 finds neither.
  runFrames(10, 0.001f);  // 10 ms on, a second scene goes: the pending clear starts again
  ASSERT_NE(reef::TextureCache::instance().getTextureForKey("a"), nullptr);
  HomeScene::create();
  runFrames(1, 0.001f);
  // Cached after the second scene has gone, yet dropped by the same clear: what counts is whether
  // a texture is unused when the clear runs, not when it was scheduled.
  cacheUnusedTexture("b");
  runFrames(12, 0.001f);  // 22 ms after the first scene, 12 ms after the second
  EXPECT_NE(reef::TextureCache::instance().getTextureForKey("a"), nullptr) << "the first clear never ran";
  EXPECT_NE(reef::TextureCache::instance().getTextureForKey("b"), nullptr);
  runFrames(10, 0.001f);
  EXPECT_EQ(reef::TextureCache::instance().getTextureForKey("a"), nullptr) << "20 ms after the last scene";
  EXPECT_EQ(reef::TextureCache::instance().getTextureForKey("b"), nullptr);
}

// A screen preloads the next one's pictures while it waits; the clean-up of
// a switch in between must not throw them away before they are shown.
TEST_F(SceneManagerTest, TheClearKeepsTheLastPreloadsPicturesUntilOthersAreAskedFor) {
  reef::Scene* keeper = reef::Scene::create();
  reef::Director::instance().runWithScene(keeper);
  cacheUnusedTexture("next_screen.png");
  cacheUnusedTexture("old_screen.png");
  // Names the picture to keep. The other texture is just as unused and serves as the comparison
  // that shows the clear really ran.
  scenes()->preloadPictures({"next_screen.png"});
  LogoScene::create();
  // 30 ms cover both the end of the unused scene and the 20 ms wait after it.
  runFrames(30, 0.001f);
  EXPECT_NE(reef::TextureCache::instance().getTextureForKey("next_screen.png"), nullptr);
  EXPECT_EQ(reef::TextureCache::instance().getTextureForKey("old_screen.png"), nullptr);

  // A new request replaces the list of kept pictures, so the earlier picture loses its protection
  // and goes with the next clear.
  scenes()->preloadPictures({"another_screen.png"});
  LogoScene::create();
  runFrames(30, 0.001f);
  EXPECT_EQ(reef::TextureCache::instance().getTextureForKey("next_screen.png"), nullptr);
}

// A screen size in pixels with the design size and scales expected for it. The scales are the
// design size divided by the authored 640x960.
struct ScreenCase {
  int width, height;
  float designW, designH, scaleX, scaleY;
};
// gtest finds this overload by its argument type and prints a case as, for example, "720x1280"
// instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class DesignResolutionTest : public SceneManagerTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(DesignResolutionTest, TheLaunchChoosesTheDesignFromTheScreensAspect) {
  const ScreenCase& c = GetParam();
  // Must come before the launch, which reads the screen size to choose the design.
  reef::Director::instance().setFrameSize({static_cast<float>(c.width), static_cast<float>(c.height)});
  GameApp app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_NEAR(SUP_DEFAULT_W, c.designW, 0.01);
  EXPECT_NEAR(SUP_DEFAULT_H, c.designH, 0.01);
  EXPECT_NEAR(SUP_SCALE_X, c.scaleX, 1e-4);
  EXPECT_NEAR(SUP_SCALE_Y, c.scaleY, 1e-4);
  EXPECT_EQ(reef::Director::instance().getWinSize(), reef::Size(SUP_DEFAULT_W, SUP_DEFAULT_H));
  EXPECT_FLOAT_EQ(reef::Director::instance().getAnimationInterval(), 1.0f / 60);
  EXPECT_EQ(scenes()->getCurrentSceneId(), SCENE_LOGO);
}

// One side of 640x960 is kept and the other grows to match the aspect. The taller 720x1280 keeps
// the width, and 1137.78 / 960 gives 1.18519. The wider 1536x2048 keeps the height: 960 * 1536 /
// 2048 = 720, and 720 / 640 gives 1.125. The last two rows share the aspect 2:3 and so the same
// design, which shows that the pixel count plays no part.
INSTANTIATE_TEST_SUITE_P(Screens, DesignResolutionTest,
                         ::testing::Values(ScreenCase{720, 1280, 640, 1137.78f, 1, 1.18519f},
                                           ScreenCase{1536, 2048, 720, 960, 1.125f, 1},
                                           ScreenCase{640, 960, 640, 960, 1, 1},
                                           ScreenCase{1280, 1920, 640, 960, 1, 1}),
                         testing_names::Printed());

}  // namespace
}  // namespace shell_test
