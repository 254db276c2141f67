/*
 * Runs small text scripts through the automation driver and checks the frames advanced, the
 * touches delivered, the exit code and the JSON dump. The driver reaches the game through a
 * target, which here steps the real Director and records screenshot paths instead of writing
 * images. Touches pass through the Director's event dispatcher to buttons that log what they
 * receive. The Director and the driver's hooks are shared by the whole process, so the tests have
 * to put them back when they finish.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "automation/AutomationDriver.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

using reef::AutomationDriver;
using reef::Director;
using reef::Node;

struct CountingTarget : reef::AutomationTarget {
  // One call is one full frame: the main loop runs first and endFrame closes it, as the driver
  // expects of a real host.
  void advanceFrame(float dt) override {
    ++frames;
    Director::instance().mainLoop(dt);
    Director::instance().endFrame();
  }
  bool saveScreenshot(const std::string& path) override {
    shots.push_back(path);
    return true;
  }
  int frames = 0;
  std::vector<std::string> shots;
};

class AutomationDriverTest : public ::testing::Test {
 protected:
  // The window is 320 x 480 and the design 640 x 960, so one window pixel covers two design units
  // on both axes. The coordinates in the tests rest on this factor.
  void SetUp() override {
    Director::instance().setFrameSize({320, 480});
    Director::instance().setDesignResolutionSize(640, 960, reef::ResolutionPolicy::ExactFit);
    scene = reef::Scene::create();
    Director::instance().runWithScene(scene);
  }
  // The Director outlives the test, so its scene and window size must not leak into the next one.
  void TearDown() override {
    Director::instance().reset();
    Director::instance().setFrameSize({640, 960});
  }

  // A 100 x 100 button at (200, 300) that records where its touches land.
  Node* addButton(const std::string& name, int z) {
    Node* button = Node::create();
    button->setName(name);
    button->setContentSize({100, 100});
    button->setPosition(200, 300);
    scene->addChild(button, z);
    auto* listener = reef::EventListenerTouchOneByOne::create();
    // Swallowing keeps a touch taken by the front button from reaching another button beneath it.
    listener->setSwallowTouches(true);
    // Returning false leaves the touch unclaimed, so no end is logged for it. The name is captured
    // by value because the listener outlives this call.
    listener->onTouchBegan = [this, button, name](reef::Touch* touch, reef::Event*) {
      if (!button->getWorldBoundingBox().containsPoint(touch->getLocation())) return false;
      log.push_back("began " + name);
      lastLocation = touch->getLocation();
      return true;
    };
    listener->onTouchEnded = [this, name](reef::Touch*, reef::Event*) { log.push_back("ended " + name); };
    // Scene graph priority ties the listener to the button's place in the scene, so the z order
    // decides which button is asked first.
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    return button;
  }

  reef::Scene* scene = nullptr;
  CountingTarget target;
  std::vector<std::string> log;
  reef::Vec2 lastLocation;
};

TEST_F(AutomationDriverTest, WaitAdvancesWholeFrames) {
  AutomationDriver driver(target);
  EXPECT_EQ(driver.runScript("wait 1\nframes 3\nwait 0.5 # half a second\n"), 0);
  // A wait is turned into frames at 60 per second: 1 s gives 60 and 0.5 s gives 30, which with the
  // 3 explicit frames makes 93. The text after # is ignored.
  EXPECT_EQ(target.frames, 60 + 3 + 30);
}

TEST_F(AutomationDriverTest, TapByNameHitsTheFrontMostVisibleNode) {
  addButton("play", 1);
  Node* front = addButton("play", 2);
  AutomationDriver driver(target);
  EXPECT_EQ(driver.runScript("tap play\n"), 0);
  // Both buttons carry the same name and overlap fully, so a single began and ended pair shows
  // that just one of them got the tap.
  EXPECT_EQ(log, (std::vector<std::string>{"began play", "ended play"}));
  // The centre in design space, whatever the window scale.
  EXPECT_NEAR(lastLocation.x, 250, 1e-3);
  // The centre is 200 + 50 = 250 across and 300 + 50 = 350 up the y axis.
  EXPECT_NEAR(lastLocation.y, 350, 1e-3);
  front->setVisible(false);
  // With the z 2 button hidden, the search falls back to the visible one at z 1.
  EXPECT_EQ(AutomationDriver::findFrontMostVisible("play")->getLocalZOrder(), 1);
}

TEST_F(AutomationDriverTest, TapAtWindowPixelsMapsToDesignSpace) {
  addButton("play", 0);
  AutomationDriver driver(target);
  // Window pixel (125, 175) doubles to (250, 350), inside the button. (10, 10) becomes (20, 20),
  // which hits nothing, yet a tap on empty space given by coordinates is not an error.
  EXPECT_EQ(driver.runScript("tap 125 175\ntap 10 10\n"), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"began play", "ended play"}));
}

TEST_F(AutomationDriverTest, BadLinesStopTheScriptWithExitCodeTwo) {
  // Frames counts what ran before the bad line. In the first case the opening wait gives 60
  // frames, and the wait after the unknown command must not run.
  struct Case {
    const char* script;
    int frames;
  } cases[] = {{"wait 1\nfly away\nwait 1\n", 60},
               {"tap nobody\n", 0},
               {"wait\n", 0},
               {"wait -1\n", 0},
               {"press 1\n", 0},
               {"drag 1 2 3 4\n", 0},
               {"key home\n", 0}};
  for (const Case& c : cases) {
    // The target is shared by the cases, so its count starts again for each script.
    target.frames = 0;
    AutomationDriver driver(target);
    EXPECT_EQ(driver.runScript(c.script), 2) << c.script;
    EXPECT_EQ(target.frames, c.frames) << c.script;
  }
}

TEST_F(AutomationDriverTest, QuitEndsTheScriptAtOnce) {
  AutomationDriver driver(target);
  // Quitting is a normal end with code 0, and the 100 frames after it are skipped.
  EXPECT_EQ(driver.runScript("frames 2\nquit\nframes 100\n"), 0);
  EXPECT_EQ(target.frames, 2);
  EXPECT_TRUE(driver.quitRequested());
}

TEST_F(AutomationDriverTest, DumpHasEveryFieldEvenBeforeItsSubsystemExists) {
  addButton("play", 3);
  AutomationDriver driver(target);
  rapidjson::Document dump;
  // The parse has to succeed before members are looked up, hence the fatal check.
  ASSERT_FALSE(dump.Parse(driver.dumpJson().c_str()).HasParseError());
  for (const char* field : {"scene", "design", "scale", "tree", "settings", "sounds", "host", "log"}) {
    EXPECT_TRUE(dump.HasMember(field)) << field;
  }
  EXPECT_TRUE(dump["sounds"].IsArray());
  EXPECT_TRUE(dump["host"].IsArray());
  EXPECT_EQ(dump["design"]["w"].GetInt(), 640);
  const auto& button = dump["tree"]["children"][0];
  EXPECT_STREQ(button["name"].GetString(), "play");
  EXPECT_EQ(button["z"].GetInt(), 3);
  // World rect in window pixels: the design is twice the window.
  EXPECT_EQ(button["rect"]["x"].GetInt(), 100);
  // Design x 200 and width 100 halve to 100 and 50.
  EXPECT_EQ(button["rect"]["w"].GetInt(), 50);
}

TEST_F(AutomationDriverTest, SectionsAndVideoHooksAreFilledByTheirOwners) {
  // The video handler holds a reference to this local, so it must be removed before the test
  // returns.
  std::string delivered;
  AutomationDriver::setVideoHandler(
      [&](const std::string& result, const std::string& kind) { delivered = result + "/" + kind; });
  // The section supplies ready JSON text, which has to appear in the dump as an array and not as a
  // quoted string.
  AutomationDriver::setDumpSection("sounds", [] { return std::string("[{\"id\":3}]"); });
  AutomationDriver driver(target);
  // The path is only recorded by the target, so its folder need not exist.
  const std::string shot = ::testing::TempDir() + "driver/a.png";
  EXPECT_EQ(driver.runScript("video 1 ItemVideo\nscreenshot " + shot + "\n"), 0);
  EXPECT_EQ(delivered, "1/ItemVideo");
  EXPECT_EQ(target.shots, (std::vector<std::string>{shot}));
  rapidjson::Document dump;
  dump.Parse(driver.dumpJson().c_str());
  EXPECT_EQ(dump["sounds"][0]["id"].GetInt(), 3);
  AutomationDriver::setVideoHandler(nullptr);
  AutomationDriver::setDumpSection("sounds", nullptr);
  // Without a handler the video command counts as a bad line and gives code 2.
  EXPECT_EQ(driver.runScript("video 1 ItemVideo\n"), 2);
}

}  // namespace
