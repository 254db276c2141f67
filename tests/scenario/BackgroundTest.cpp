// The app leaving the screen and coming back, as a phone does it many times a
// session: no frame drawn, no game time passing and the audio output silent
// while away, a pending save on disk, and everything going on afterwards.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "audio/RecordingAudioEngine.h"
#include "base/SettingsStore.h"
#include "platform/AppRunner.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"

namespace scenario {
namespace {

// Parse copies what it needs, so the temporary string may go at the end of the statement. Text
// that is not valid JSON leaves a document that is no object, which is why the first caller
// asserts IsObject before it looks up members.
rapidjson::Document parsedDump(reef::AutomationDriver& driver) {
  rapidjson::Document dump;
  dump.Parse(driver.dumpJson().c_str());
  return dump;
}

size_t countOfOperation(const std::vector<reef::AudioCall>& calls, const std::string& operation) {
  return static_cast<size_t>(std::count_if(
      calls.begin(), calls.end(), [&](const reef::AudioCall& call) { return call.operation == operation; }));
}

// A file that cannot be opened gives an empty string, so a search in it fails as an expectation
// and not as an error here.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(GameScenario, InTheBackgroundNothingIsDrawnAndTheAudioIsPausedUntilTheForeground) {
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    ASSERT_FALSE(audio().currentMusic().empty()) << "the title screen plays its music";
    reef::AppRunner* runner = reef::AppRunner::current();
    ASSERT_NE(runner, nullptr);
    reef::SettingsStore::instance().setBool("UnflushedBeforeBackground", true);
    // The baselines are taken with the title music already playing and just before the app leaves,
    // so that what follows can be compared exactly and the start-up's audio calls stay out of the
    // count.
    const uint64_t drawnBefore = runner->framesDrawn();
    const uint64_t updatesBefore = reef::Director::instance().getTotalFrames();
    const size_t callsBefore = audio().calls().size();

    std::string error;
    ASSERT_TRUE(driver.runCommand("background", &error)) << error;
    EXPECT_TRUE(audio().isOutputPaused());
    EXPECT_NE(fileText(reef::SettingsStore::instance().path()).find("UnflushedBeforeBackground"),
              std::string::npos)
        << "the pending save is on disk";
    // Two seconds and a tap would normally draw frames and advance the game; away, both counters
    // must stand exactly where they were.
    driver.wait(2);
    driver.tapAt({320, 480});
    EXPECT_EQ(runner->framesDrawn(), drawnBefore) << "no frame drawn in the background";
    EXPECT_EQ(reef::Director::instance().getTotalFrames(), updatesBefore) << "no game time passes";
    EXPECT_TRUE(driver.runCommand("background", &error)) << "a second background changes nothing";

    rapidjson::Document away = parsedDump(driver);
    ASSERT_TRUE(away.IsObject() && away.HasMember("app"));
    EXPECT_TRUE(away["app"]["background"].GetBool());
    EXPECT_TRUE(away["app"]["audioOutputPaused"].GetBool());
    EXPECT_EQ(away["app"]["framesDrawn"].GetUint64(), drawnBefore);

    ASSERT_TRUE(driver.runCommand("foreground", &error)) << error;
    // Exactly three more frames, with none made up for the time away: from 200 before, the count
    // must be 203.
    driver.frames(3);
    EXPECT_EQ(runner->framesDrawn(), drawnBefore + 3);
    EXPECT_FALSE(audio().isOutputPaused());
    EXPECT_FALSE(audio().currentMusic().empty()) << "the music goes on";
    rapidjson::Document back = parsedDump(driver);
    EXPECT_FALSE(back["app"]["background"].GetBool());
    EXPECT_FALSE(back["app"]["audioOutputPaused"].GetBool());

    // The calls made since the baseline. The first must be the pause, so nothing may reach the
    // audio between the count and the background command.
    const std::vector<reef::AudioCall> calls(audio().calls().begin() + static_cast<long>(callsBefore),
                                             audio().calls().end());
    // Guards front() and calls[1] below against a shorter list. Calls after the second are left
    // free, since the game runs again by then.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().operation, "pauseOutput");
    EXPECT_EQ(calls[1].operation, "resumeOutput") << "nothing played while away";
    // One pause for two background commands: the repeated one must not reach the audio engine.
    EXPECT_EQ(countOfOperation(calls, "pauseOutput"), 1u);
    EXPECT_EQ(countOfOperation(calls, "pauseAll"), 0u) << "the game's own pauses are left alone";
    EXPECT_EQ(sceneId(), SCENE_HOME);
  });
}

}  // namespace
}  // namespace scenario
