// The desktop host's panels: the parental gate in front of sharing, rating
// and the parents' mail, and the exit question.
#include <filesystem>
#include <random>

#include "Platform/DesktopPanel.h"
#include "platform/AppRunner.h"
#include "render/Image.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/Widget.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// The tests judge the gate by its effects: a file in the Pictures folder, a call to the host, or
// which panel is open.
class DesktopPanelTest : public GameScenario {
 protected:
  // The folder may not exist before the first picture is saved, and a directory_iterator on a
  // missing folder throws, so that case counts as 0.
  size_t picturesSaved() const {
    const fs::path folder = fs::path(dataDir()) / "Pictures";
    if (!fs::is_directory(folder)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  // With no such node visible the point lies just outside the window, so a press there goes on
  // without a null node.
  static reef::Vec2 centreOf(const std::string& name) {
    reef::Node* node = reef::AutomationDriver::findFrontMostVisible(name);
    if (!node) return {-1, -1};
    return reef::AutomationDriver::windowRectOf(node).center();
  }

  // A failed ASSERT returns from this helper only; the calling test goes on.
  static void toHome(reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
  }

  // The centre is taken once, before the press, so the release lands on the same point even if the
  // button has gone by then. The two frames let the game act on the release.
  static void hold(reef::AutomationDriver& driver, float seconds) {
    const reef::Vec2 button = centreOf("Button_yes");
    driver.press(button);
    driver.wait(seconds);
    driver.release(button);
    driver.frames(2);
  }
};

TEST_F(DesktopPanelTest, RandomTapsNeverPassTheGate) {
  play([&](reef::AutomationDriver& driver) {
    toHome(driver);
    const reef::Size window = reef::Director::instance().getFrameSize();
    // A fixed seed, so that a failing sequence of taps can be run again.
    std::mt19937 random(20261225);
    // The longest press is 0.6 s, far below the three seconds the gate wants. About half of the
    // 400 taps hit the tick, some 60 s of pressing in all, so a gate that added up separate
    // presses would open.
    std::uniform_real_distribution<float> x(0, window.width), y(0, window.height), pause(0.0f, 0.6f);
    std::bernoulli_distribution onTheButton(0.5);
    for (int tap = 0; tap < 400; ++tap) {
      // A random tap may close the panel; it is opened again so that the taps go on meeting a
      // gate.
      if (!DesktopPanel::current()) {
        tapNode(driver, "Button_share");
        driver.wait(0.3f);
        ASSERT_NE(DesktopPanel::current(), nullptr) << "share opens the gate";
      }
      // Braces evaluate x before y, which keeps the order of the random numbers fixed.
      const reef::Vec2 at = onTheButton(random) ? centreOf("Button_yes") : reef::Vec2{x(random), y(random)};
      driver.press(at);
      driver.wait(pause(random));
      driver.release(at);
    }
    EXPECT_EQ(picturesSaved(), 0u);
    EXPECT_EQ(countOf(hostCalls(), "ExitGame"), 0u);
  });
}

TEST_F(DesktopPanelTest, HoldingTheTickForThreeSecondsSavesTheSharedPicture) {
  drawEveryFrame();  // the share takes the screen as it is
  play([&](reef::AutomationDriver& driver) {
    toHome(driver);
    tapNode(driver, "Button_share");
    driver.wait(0.3f);
    hold(driver, 2.5f);
    EXPECT_EQ(picturesSaved(), 0u) << "let go too soon";

    const reef::Vec2 button = centreOf("Button_yes");
    driver.press(button);
    // The press lasts 2.0 + 1.5 = 3.5 s in all, long enough by time alone, but just 2.0 s of it
    // are on the button. So the refusal must come from the slide.
    driver.wait(2.0f);
    driver.move({button.x + 200, button.y});
    driver.wait(1.5f);
    driver.release({button.x + 200, button.y});
    EXPECT_EQ(picturesSaved(), 0u) << "slid off the button";

    // Slightly over three seconds, in one unbroken press. Exactly one picture is expected, so
    // neither of the earlier tries may have saved one late.
    hold(driver, 3.2f);
    ASSERT_EQ(picturesSaved(), 1u);
    reef::Image picture;
    ASSERT_TRUE(picture.initWithFile((fs::path(dataDir()) / "Pictures" / "Lagoona_0001.png").string()));
    // The picture has the frame's own width: the share keeps the screen at full size.
    EXPECT_EQ(picture.width(), static_cast<int>(reef::Director::instance().getFrameSize().width));
    ASSERT_NE(DesktopPanel::current(), nullptr) << "a message says where the picture went";
    tapNode(driver, "Button_ok");
    driver.wait(0.3f);
    EXPECT_EQ(DesktopPanel::current(), nullptr);
  });
}

TEST_F(DesktopPanelTest, RateAndMailSayWhatThePhoneWouldOpenOnceTheGateIsPassed) {
  // Each button gets its own play() and waits for the title screen again; the trace names the
  // button, since both run through the same lines.
  for (const char* button : {"Button_rate", "Button_forparents"}) {
    SCOPED_TRACE(button);
    play([&](reef::AutomationDriver& driver) {
      toHome(driver);
      tapNode(driver, button);
      driver.wait(0.3f);
      DesktopPanel* gate = DesktopPanel::current();
      ASSERT_NE(gate, nullptr);
      hold(driver, 3.2f);
      DesktopPanel* message = DesktopPanel::current();
      ASSERT_NE(message, nullptr);
      EXPECT_NE(message, gate) << "the gate gave way to the message";
      EXPECT_EQ(reef::AutomationDriver::findFrontMostVisible("Button_yes"), nullptr)
          << "a message has one button";
    });
  }
}

TEST_F(DesktopPanelTest, TheBackKeyClosesAPanelAndDoesNothingElse) {
  play([&](reef::AutomationDriver& driver) {
    toHome(driver);
    tapNode(driver, "Button_share");
    driver.wait(0.3f);
    ASSERT_NE(DesktopPanel::current(), nullptr);
    // On the title screen with no panel open, this key brings up the exit question. Finding no
    // panel afterwards therefore also shows that the press did not go on to the scene and open
    // that one.
    driver.keyBack();
    driver.frames(2);
    EXPECT_EQ(DesktopPanel::current(), nullptr);
    EXPECT_EQ(countOf(hostCalls(), "ExitGame"), 0u) << "the press stopped at the panel";
  });
}

TEST_F(DesktopPanelTest, TheExitQuestionLeavesOnlyOnYes) {
  play([&](reef::AutomationDriver& driver) {
    toHome(driver);
    driver.keyBack();
    driver.wait(0.3f);
    ASSERT_NE(DesktopPanel::current(), nullptr);
    tapNode(driver, "Button_no");
    driver.wait(0.3f);
    EXPECT_EQ(DesktopPanel::current(), nullptr);
    // After no, the game must still be running, so that the same key can ask a second time below.
    EXPECT_FALSE(reef::AppRunner::current()->isQuitRequested());

    driver.keyBack();
    driver.wait(0.3f);
    tapNode(driver, "Button_yes");
    driver.frames(2);
    EXPECT_TRUE(reef::AppRunner::current()->isQuitRequested());
  });
}

}  // namespace
}  // namespace scenario
