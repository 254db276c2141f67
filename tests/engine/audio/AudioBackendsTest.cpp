/*
 * Installs the headless audio backend, plays a few sounds and reads them back from the automation
 * driver's JSON dump, then checks that uninstalling leaves that list empty.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "audio/AudioBackends.h"
#include "audio/RecordingAudioEngine.h"
#include "automation/AutomationDriver.h"

namespace {

// The least a driver needs to be constructed: it moves no frames and takes no screenshots.
struct StillTarget : reef::AutomationTarget {
  void advanceFrame(float) override {}
  bool saveScreenshot(const std::string&) override { return false; }
};

rapidjson::Document dumpedSounds() {
  StillTarget target;
  reef::AutomationDriver driver(target);
  rapidjson::Document dump;
  dump.Parse(driver.dumpJson().c_str());
  rapidjson::Document sounds;
  // A deep copy into the result's own allocator, because the values in dump are freed when this
  // function returns.
  sounds.CopyFrom(dump["sounds"], sounds.GetAllocator());
  return sounds;
}

TEST(AudioBackends, AHeadlessRunRecordsItsSoundsForTheDump) {
  reef::installAudioBackend(true);
  auto& audio = reef::AudioEngine::instance();
  ASSERT_NE(dynamic_cast<reef::RecordingAudioEngine*>(&audio), nullptr);
  audio.playBackgroundMusic("res/Sound/android/music_logo.ogg", true);
  audio.playEffect("res/Sound/android/effect_dianji.ogg", false, 1, 0.5f, 1);
  // No effect has this handle, yet the call must still be recorded.
  audio.stopEffect(7);

  const rapidjson::Document sounds = dumpedSounds();
  ASSERT_TRUE(sounds.IsArray());
  ASSERT_EQ(sounds.Size(), 3u);
  EXPECT_STREQ(sounds[0]["op"].GetString(), "playMusic");
  EXPECT_STREQ(sounds[0]["file"].GetString(), "res/Sound/android/music_logo.ogg");
  EXPECT_TRUE(sounds[0]["loop"].GetBool());
  // Music has no handle, so the field is left out instead of written as 0.
  EXPECT_FALSE(sounds[0].HasMember("handle"));
  EXPECT_STREQ(sounds[1]["op"].GetString(), "playEffect");
  EXPECT_FALSE(sounds[1]["loop"].GetBool());
  EXPECT_EQ(sounds[1]["handle"].GetUint(), 0u);  // no such file here
  EXPECT_DOUBLE_EQ(sounds[1]["pan"].GetDouble(), 0.5);
  EXPECT_EQ(sounds[2]["handle"].GetUint(), 7u);

  reef::uninstallAudioBackend();
  EXPECT_EQ(dumpedSounds().Size(), 0u);
}

}  // namespace
