// The title screen: the start button's outline, the press animation that
// leads to the house hub, and the music switch.
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/HomeForm.h"
#include "SelectScene.h"
#include "anim/SkeletonAnimation.h"
#include "audio/RecordingAudioEngine.h"
#include "base/SettingsStore.h"
#include "render/NodeGrid.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/Helper.h"

namespace scenario {
namespace {

using reef::AutomationDriver;
using reef::Vec2;

// The recorder's entries are compared with these strings as whole paths, so a renamed or moved
// sound file needs its new path here as well.
constexpr const char* kBeginButton = "res/Sound/android/effect_beginbutton.ogg";
constexpr const char* kLogoMusic = "res/Sound/android/music_logo.ogg";
constexpr const char* kGameMusic = "res/Sound/android/music_game.ogg";

// Each test runs its steps inside play, which hands it a driver. The helpers look the title form
// up anew on each call, so they follow the form that is open now. openHome has to come first:
// insideStart, outsideStart, startAnimationName and button use home() without a null check.
class HomeScreenTest : public GameScenario {
 protected:
  static HomeForm* home() { return dynamic_cast<HomeForm*>(form(WINDOW_HOME)); }

  // gtest's ASSERT macros need a function that returns void, so this helper hands nothing back and
  // the tests read home() afterwards.
  static void openHome(AutomationDriver& driver) {
    driver.wait(3);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    ASSERT_NE(home(), nullptr);
    ASSERT_NE(home()->getStartOutline(), nullptr);
  }

  // The middle of the start button's outline, in window pixels.
  static Vec2 insideStart() {
    // The average of the corners: (0,0), (4,0), (4,2) and (0,2) sum to (8,4), and a quarter of
    // that is (2,1). In a concave outline the average can fall outside, which the containsPoint
    // check would report.
    const reef::Polygon* outline = home()->getStartOutline();
    Vec2 centre;
    for (const Vec2& vertex : outline->vertices) centre = centre + vertex;
    centre = centre * (1.0f / static_cast<float>(outline->vertices.size()));
    EXPECT_TRUE(outline->containsPoint(centre));
    // The outline's points are in the start animation's own coordinates, so that node does the
    // conversion to window pixels.
    return windowPointOf(home()->getStartAnimation(), centre);
  }

  // A point well above the start button and away from the small buttons.
  static Vec2 outsideStart() {
    const reef::Size window = reef::Director::instance().getWinSize();
    const Vec2 design{window.width * 0.5f, window.height * 0.6f};
    // The point is first brought into the animation's coordinates, where the outline lives. The
    // check keeps a moved or enlarged button from quietly turning this into a tap inside it.
    EXPECT_FALSE(
        home()->getStartOutline()->containsPoint(home()->getStartAnimation()->convertToNodeSpace(design)));
    return reef::Director::instance().designToWindow(design);
  }

  // Counts the matching calls in the recorded list. looped takes the flag of the last match and
  // keeps the caller's value when nothing matches.
  static size_t plays(const std::string& file, bool* looped = nullptr) {
    size_t count = 0;
    for (const reef::AudioCall& call : audio().calls()) {
      if (call.operation != "playEffect" || call.file != file) continue;
      ++count;
      if (looped) *looped = call.loop;
    }
    return count;
  }

  static std::string startAnimationName() {
    // Track 0 has no entry when nothing plays on it; the empty name then differs from "start03"
    // instead of crashing the test.
    reef::TrackEntry* entry = home()->getStartAnimation()->getCurrent(0);
    return entry ? entry->animationName() : "";
  }

  static reef::ui::Widget* button(const char* name) {
    return reef::ui::seekWidgetByName(home()->getLayoutRoot(), name);
  }
};

TEST_F(HomeScreenTest, ATapOutsideTheStartButtonOnlyClearsTheInMemoryFirstPhotoFlag) {
  play([&](AutomationDriver& driver) {
    openHome(driver);
    // The flag is set in the store and in the player, so that after the tap the two can be told
    // apart: the player's copy turns false while the stored one stays true.
    reef::SettingsStore::instance().setBool(Player::kFirstPhotoKey, true);
    reef::SettingsStore::instance().flush();
    Player* player = EntityMgr::instance()->getPlayer();
    player->firstPhotoTaken = true;

    driver.tapAt(outsideStart());
    EXPECT_FALSE(player->firstPhotoTaken);
    EXPECT_TRUE(reef::SettingsStore::instance().getBool(Player::kFirstPhotoKey, false))
        << "the save is untouched";
    EXPECT_FALSE(home()->isStarted());
    EXPECT_NE(startAnimationName(), "start03");
    EXPECT_EQ(plays(kBeginButton), 0u);
    // Time for a press that was started by mistake to run on and change the scene.
    driver.wait(2);
    EXPECT_EQ(sceneId(), SCENE_HOME);
  });
}

TEST_F(HomeScreenTest, ATapInsidePlaysThePressAndTheHubFollowsWhenItEndsNotBefore) {
  play([&](AutomationDriver& driver) {
    openHome(driver);
    const Vec2 start = insideStart();
    driver.tapAt(start);
    EXPECT_TRUE(home()->isStarted());
    // Starts as the opposite of the expected value, so the check below passes only if plays has
    // written to it.
    bool looped = true;
    EXPECT_EQ(plays(kBeginButton, &looped), 1u);
    EXPECT_FALSE(looped);
    ASSERT_EQ(startAnimationName(), "start03");
    reef::TrackEntry* press = home()->getStartAnimation()->getCurrent(0);
    const float duration = press->animation().duration();
    // A press of almost no length would make the check for leaving too early meaningless.
    ASSERT_GT(duration, 0.1f);

    driver.tapAt(start);
    EXPECT_EQ(plays(kBeginButton), 1u) << "further taps are refused";

    int frames = 0;
    // Steps one frame at a time to catch the exact frame of the scene change; the limit of 600
    // ends the loop if the hub does not come.
    while (sceneId() == SCENE_HOME && frames < 600) {
      // Read before the frame runs, because the title form is gone once the scene has changed.
      const double playedBefore = home()->getStartAnimation()->getCurrent(0)->trackTime();
      driver.frames(1);
      ++frames;
      if (sceneId() != SCENE_HOME) {
        // The change happens somewhere within the last frame, so one frame is added to the time
        // read before it. With a press of 1 second and frames of 0.016, a reading of 0.99 passes
        // (1.006) and one of 0.9 fails (0.916).
        EXPECT_GE(playedBefore + AutomationDriver::kFrameTime, duration - 1e-4) << "the hub came too early";
      }
    }
    ASSERT_EQ(sceneId(), SCENE_SELECT);
    EXPECT_NE(dynamic_cast<SelectScene*>(reef::Director::instance().getRunningScene()), nullptr);
    EXPECT_EQ(form(WINDOW_HOME), nullptr);
    EXPECT_EQ(audio().currentMusic(), kGameMusic);
    EXPECT_TRUE(audio().isMusicLooping());
  });
}

TEST_F(HomeScreenTest, TheMusicButtonsSwapAndTheSwitchIsStoredForTheNextLaunch) {
  play([&](AutomationDriver& driver) {
    openHome(driver);
    EXPECT_TRUE(button("Button_music_on")->isVisible());
    EXPECT_FALSE(button("Button_music_off")->isVisible());
    EXPECT_FALSE(button("Button_dev")->isVisible());
    EXPECT_EQ(audio().currentMusic(), kLogoMusic);

    tapNode(driver, "Button_music_on");
    EXPECT_FALSE(button("Button_music_on")->isVisible());
    EXPECT_TRUE(button("Button_music_off")->isVisible());
    // The default is the opposite of the expected value, so a key that was not written fails here;
    // the check after switching back on does the same with false.
    EXPECT_FALSE(reef::SettingsStore::instance().getBool("IS_SOUND_ON", true));
    EXPECT_EQ(audio().currentMusic(), "");

    tapNode(driver, "Button_music_off");
    EXPECT_TRUE(button("Button_music_on")->isVisible());
    EXPECT_TRUE(reef::SettingsStore::instance().getBool("IS_SOUND_ON", false));
    EXPECT_EQ(audio().currentMusic(), kLogoMusic) << "the title music starts again";

    // Leaves the switch off at the end of this run, which is the state the second play below
    // starts from.
    tapNode(driver, "Button_music_on");
    EXPECT_FALSE(home()->isStarted()) << "the small buttons do not start the game";
  });
  play([&](AutomationDriver& driver) {
    openHome(driver);
    EXPECT_FALSE(button("Button_music_on")->isVisible()) << "sound stays off after a restart";
    EXPECT_TRUE(button("Button_music_off")->isVisible());
    EXPECT_EQ(audio().currentMusic(), "");
  });
}

TEST_F(HomeScreenTest, TheHostButtonsReachTheHost) {
  play([&](AutomationDriver& driver) {
    openHome(driver);
    // Each opens the desktop host's parental gate, which the back key closes.
    for (const char* button : {"Button_share", "Button_rate", "Button_forparents"}) {
      tapNode(driver, button);
      // Closes the gate before the next button is tapped.
      driver.keyBack();
    }
    const std::vector<std::string> calls = hostCalls();
    EXPECT_EQ(countOf(calls, "share"), 1u);
    EXPECT_EQ(countOf(calls, "comment"), 1u);
    EXPECT_EQ(countOf(calls, "showParentsMail"), 1u);
    EXPECT_EQ(countOf(calls, "showBannerAD"), 1u) << "the home form shows the banner";
    EXPECT_EQ(plays("res/Sound/android/effect_dianji.ogg"), 2u) << "share and parents click";
  });
}

TEST_F(HomeScreenTest, EachEventEffectAppearsOncePerHomeForm) {
  play([&](AutomationDriver& driver) {
    openHome(driver);
    driver.wait(8);  // the title and the start button have shown themselves
    // Counts children with the tag instead of looking one up, since a lookup would not reveal a
    // duplicate. A panel that is not found counts as 0.
    auto countTagged = [](const char* panelName, int tag) {
      reef::Node* panel = reef::ui::seekNodeByName(home()->getLayoutRoot(), panelName);
      size_t count = 0;
      for (reef::Node* child : panel ? panel->getChildren() : std::vector<reef::Node*>{})
        count += child->getTag() == tag;
      return count;
    };
    EXPECT_EQ(countTagged("Panel_start", HomeForm::kStartEffect1Tag), 1u);
    EXPECT_EQ(countTagged("Panel_biaoti", HomeForm::kTitleBubblesTag), 1u);
    EXPECT_EQ(countTagged("Panel_biaoti", HomeForm::kTitleStarsTag), 1u);
    EXPECT_EQ(countTagged("Panel_start", HomeForm::kStartEffect2Tag), 0u) << "the press's own sparkle";
    // The press adds its own effect, and the first one must still be there once, neither removed
    // nor added again.
    driver.tapAt(insideStart());
    driver.wait(0.5f);
    EXPECT_EQ(countTagged("Panel_start", HomeForm::kStartEffect2Tag), 1u);
    EXPECT_EQ(countTagged("Panel_start", HomeForm::kStartEffect1Tag), 1u);
  });
}

}  // namespace
}  // namespace scenario
