/*
 * Runs a small app through the headless runner on a 160 by 240 screen and judges it from outside,
 * by exit code, screenshot pixels and draw calls. A test either writes a script file into a fresh
 * folder and lets the runner execute it, or passes a callback that steps the automation driver
 * itself. A run that succeeds gives 0 and a script that cannot be carried out gives 2. The last
 * test needs no app and checks how command lines are parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "input/EventDispatcher.h"
#include "platform/AppRunner.h"
#include "platform/Application.h"
#include "render/Image.h"
#include "render/LayerColor.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

namespace fs = std::filesystem;

// A scene with a red layer that turns green when tapped.
struct TapApp : reef::Application {
  bool applicationDidFinishLaunching() override {
    // The design size is twice the test screen in both directions (320 to 160, 480 to 240), so the
    // layer fills the whole screen after scaling.
    reef::Director::instance().setDesignResolutionSize(320, 480, reef::ResolutionPolicy::ExactFit);
    reef::Scene* scene = reef::Scene::create();
    auto* layer = reef::LayerColor::create({255, 0, 0, 255});
    // The script command "tap panel" finds its target by this name.
    layer->setName("panel");
    scene->addChild(layer);
    auto* listener = reef::EventListenerTouchOneByOne::create();
    // The claim is needed for the end to arrive, and the end is what changes the colour.
    listener->onTouchBegan = [](reef::Touch*, reef::Event*) { return true; };
    listener->onTouchEnded = [layer](reef::Touch*, reef::Event*) { layer->setColor({0, 255, 0}); };
    reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    reef::Director::instance().runWithScene(scene);
    return true;
  }
};

class AppRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / "apprunner";
    // Clears leftovers, so a screenshot from an earlier run cannot pass for one made by this test.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // TapApp changes the design size on the shared Director, so it is set back here for tests that
    // run later in the same process.
    reef::Director::instance().setDesignResolutionSize(640, 960, reef::ResolutionPolicy::ExactFit);
  }

  int runScript(const std::string& script) {
    const fs::path file = folder / "test.script";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the runner opens it.
    std::ofstream(file) << script;
    reef::RunOptions options;
    options.headless = true;
    options.width = 160;
    options.height = 240;
    options.scriptFile = file.string();
    reef::AppRunner runner(options);
    TapApp app;
    return runner.run(app);
  }

  fs::path folder;

  // The script `prefix`, then: a screenshot of the red panel, a tap that turns
  // it green, a screenshot of that, each at the screen's full size.
  void expectTapTurnsThePanelGreen(const std::string& prefix) {
    const std::string before = (folder / "before.png").string();
    const std::string after = (folder / "after.png").string();
    EXPECT_EQ(
        runScript(prefix + "frames 2\nscreenshot " + before + "\ntap panel\nscreenshot " + after + "\n"), 0);
    reef::Image red, green;
    // Without a loaded image the pixel checks below mean nothing, so these two leave the helper on
    // failure.
    ASSERT_TRUE(red.initWithFile(before));
    ASSERT_TRUE(green.initWithFile(after));
    EXPECT_EQ(red.width(), 160);
    EXPECT_EQ(red.height(), 240);
    // The middle of the screen: 160 / 2 and 240 / 2.
    EXPECT_EQ(red.pixel(80, 120), (reef::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(green.pixel(80, 120), (reef::Color4B{0, 255, 0, 255}));
  }
};

TEST_F(AppRunnerTest, HeadlessScriptTapsDrawsAndScreenshots) { expectTapTurnsThePanelGreen(""); }

// Frames drawn to one pixel still issue every draw call; a screenshot draws
// the state at that moment at full size.
TEST_F(AppRunnerTest, OnReadDrawingScreenshotsTheCurrentStateAndKeepsTheDrawCalls) {
  expectTapTurnsThePanelGreen("drawing on-read\n");

  reef::RunOptions options;
  options.headless = true;
  options.width = 160;
  options.height = 240;
  // A second run with a runner at hand, because the draw call count is read from its renderer,
  // which runScript() does not expose.
  reef::AppRunner runner(options);
  TapApp app;
  EXPECT_EQ(runner.run(app,
                       [&](reef::AutomationDriver& driver) {
                         driver.frames(1);
                         // Baseline from a normally drawn frame; it must be above zero, or the
                         // equality below would hold for a scene that draws nothing.
                         const int drawn = runner.renderer()->drawCallsLastFrame();
                         EXPECT_GT(drawn, 0);
                         driver.setFrameDrawing(reef::FrameDrawing::OnRead);
                         driver.frames(1);
                         EXPECT_EQ(runner.renderer()->drawCallsLastFrame(), drawn);
                         return 0;
                       }),
            0);
}

// Three kinds of error share one exit code: a node that does not exist, an unknown command and a
// known command with a bad argument.
TEST_F(AppRunnerTest, ScriptErrorsGiveExitCodeTwo) {
  EXPECT_EQ(runScript("tap nobody\n"), 2);
  EXPECT_EQ(runScript("dance\n"), 2);
  EXPECT_EQ(runScript("drawing sometimes\n"), 2);
}

TEST(RunOptions, ParsesTheCommandLine) {
  const char* argv[] = {"lagoona", "--headless", "--size", "720x1280", "--seed", "7", "--data-dir", "/tmp/d"};
  auto options = reef::RunOptions::parse(8, argv);
  // An ASSERT, since the options are dereferenced right below.
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->width, 720);
  EXPECT_EQ(options->height, 1280);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  const char* tablet[] = {"lagoona", "--size", "tablet"};
  EXPECT_EQ(reef::RunOptions::parse(3, tablet)->width, 1536);
  // In turn: a zero width, no separator, no height after the separator, and no number at all.
  for (const char* bad : {"0x10", "12", "10x", "abc"}) {
    const char* line[] = {"lagoona", "--size", bad};
    EXPECT_FALSE(reef::RunOptions::parse(3, line)) << bad;
  }
  const char* unknown[] = {"lagoona", "--fly"};
  EXPECT_FALSE(reef::RunOptions::parse(2, unknown));
}

}  // namespace
