// The way in: logo screen, profile, home screen, and the back key there.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>

#include "Entity/EntityMgr.h"
#include "GUI/Form.h"
#include "GUI/HomeForm.h"
#include "HomeScene.h"
#include "LogoScene.h"
#include "base/Log.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

// Walks the start-up in single frames, so the switch from logo to home is pinned to one exact
// frame, and checks that each form is present only while its scene runs.
TEST_F(GameScenario, LogoSceneCreatesTheProfileAndLeadsHomeAfterThreeSeconds) {
  // A player left from before would let the profile check below pass without the logo form having
  // made one. Asking hasInstance() first means instance() is only called when there is one.
  ASSERT_FALSE(EntityMgr::hasInstance() && EntityMgr::instance()->getPlayer());
  EXPECT_EQ(play([&](AutomationDriver& driver) {
              EXPECT_EQ(sceneId(), SCENE_LOGO);
              EXPECT_NE(dynamic_cast<LogoScene*>(reef::Director::instance().getRunningScene()), nullptr);
              EXPECT_NE(form(WINDOW_LOGO), nullptr);
              EXPECT_NE(EntityMgr::instance()->getPlayer(), nullptr) << "the logo form makes the profile";
              EXPECT_EQ(form(WINDOW_HOME), nullptr);

              // 180 frames make the 3 s, at 60 a second: after 179 the logo must still be up, and
              // the next one brings the home screen.
              driver.frames(179);
              EXPECT_EQ(sceneId(), SCENE_LOGO) << "not before 3 s";
              driver.frames(1);
              EXPECT_EQ(sceneId(), SCENE_HOME);
              EXPECT_NE(dynamic_cast<HomeScene*>(reef::Director::instance().getRunningScene()), nullptr);
              EXPECT_NE(form(WINDOW_HOME), nullptr);
              EXPECT_EQ(form(WINDOW_LOGO), nullptr) << "the logo form went with its scene";
            }),
            0);
}

// "--assets build/assets": every loader finds its files, so the home screen
// has its start button and its animations.
TEST_F(GameScenario, ARelativeAssetFolderLoadsEverything) {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  ASSERT_NE(assets, nullptr);
  // Normalised first, so that each parent_path() steps up one real folder: /x/build/./assets
  // becomes /x/build/assets, the working folder /x and the asset path build/assets.
  const std::filesystem::path tree = std::filesystem::path(assets).lexically_normal();
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(tree.parent_path().parent_path());
  useAssetsAt((tree.parent_path().filename() / tree.filename()).string());
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    auto* home = dynamic_cast<HomeForm*>(form(WINDOW_HOME));
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->getStartAnimation(), nullptr);
    EXPECT_EQ(home->getFallbackStart(), nullptr);
    // front() is only evaluated when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
  });
  // The working folder belongs to the whole process, so later tests would inherit the change. A
  // failed ASSERT in the lambda leaves only the lambda, so this line still runs.
  std::filesystem::current_path(saved);
}

TEST_F(GameScenario, BackKeyOnTheLogoAndHomeScreensAsksTheHostToExit) {
  play([&](AutomationDriver& driver) {
    driver.keyBack();
    EXPECT_EQ(countOf(hostCalls(), "ExitGame"), 1u);
    EXPECT_EQ(sceneId(), SCENE_LOGO);
    driver.wait(3);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    driver.keyBack();
    // The host calls add up over the whole play, so the logo's call is counted here too.
    EXPECT_EQ(countOf(hostCalls(), "ExitGame"), 2u);
    EXPECT_EQ(sceneId(), SCENE_HOME) << "no scene change";
    const std::string dump = driver.dumpJson();
    EXPECT_NE(dump.find("\"call\": \"ExitGame\""), std::string::npos) << "in the dump's host list";
  });
}

TEST_F(GameScenario, OnATallScreenTheDumpShowsTheDesignAndTheLayoutScales) {
  setScreen(720, 1280);
  play([&](AutomationDriver& driver) {
    rapidjson::Document state;
    state.Parse(driver.dumpJson().c_str());
    // The lookups below need an object; a failed parse stops here.
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["scene"].GetInt(), SCENE_LOGO);
    EXPECT_EQ(state["design"]["w"].GetDouble(), 640);
    // The width stays 640 and the height follows the screen's shape: 640 * 1280 / 720 = 1137.78.
    // The y scale below is that height over 960, 1.18519.
    EXPECT_NEAR(state["design"]["h"].GetDouble(), 1137.78, 0.01);
    EXPECT_EQ(state["scale"]["x"].GetDouble(), 1);
    EXPECT_NEAR(state["scale"]["y"].GetDouble(), 1.18519, 1e-5);
    driver.wait(3);
    state.Parse(driver.dumpJson().c_str());
    EXPECT_EQ(state["scene"].GetInt(), SCENE_HOME);
  });
}

}  // namespace
}  // namespace scenario
