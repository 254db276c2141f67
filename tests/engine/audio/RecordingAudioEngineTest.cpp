/*
 * Checks the audio engine that keeps a record of its calls instead of being listened to: the
 * handles it gives out, its call log, and its idea of which effects and music are playing. Each
 * test gets a fresh engine and a temporary folder with two acceptable sound files and one that is
 * not audio. The tests then compare the engine's state after plays, stops and unloads. The last
 * test leaves the fixture aside and swaps the process-wide engine itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/RecordingAudioEngine.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;
using reef::AudioCall;
using reef::kInvalidAudioHandle;
using reef::RecordingAudioEngine;

class RecordingAudioEngineTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes that run at the same time out of each
  // other's files. The error log is shared by the process, so it is emptied for tests that count
  // its lines.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("reef_audio_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // One empty Ogg page that ends its stream: the smallest whole Ogg file.
    writeFile("tap.ogg", std::string("OggS\0\4", 6) + std::string(21, '\0'));
    writeFile("loop.wav", "RIFF....WAVE");
    writeFile("broken.ogg", "not audio at all");
    reef::clearErrorLines();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode and an explicit length let the zero bytes inside the Ogg page reach the file
  // unchanged.
  void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), bytes.size());
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  RecordingAudioEngine audio_;
};

TEST_F(RecordingAudioEngineTest, EffectHandlesAreUniqueAndNeverZero) {
  std::set<reef::AudioHandle> handles;
  for (int i = 0; i < 20; ++i) {
    // Odd rounds play the Ogg and even ones the wave; rounds 0, 3, 6 and so on loop. Nothing moves
    // time on, so the 13 effects that do not loop still count as playing at the end.
    const auto handle = audio_.playEffect(path(i % 2 ? "tap.ogg" : "loop.wav"), i % 3 == 0, 1, 0, 1);
    EXPECT_NE(handle, kInvalidAudioHandle);
    handles.insert(handle);
  }
  // A set drops duplicates, so 20 members after 20 plays means no handle was given twice.
  EXPECT_EQ(handles.size(), 20u);
  EXPECT_EQ(audio_.playingEffects().size(), 20u);
}

TEST_F(RecordingAudioEngineTest, RecordsEveryCallInOrderWithItsArguments) {
  audio_.preloadBackgroundMusic(path("loop.wav"));
  audio_.playBackgroundMusic(path("loop.wav"), true);
  // Pitch, pan and gain all differ, so two of them swapped in the record would show.
  const auto handle = audio_.playEffect(path("tap.ogg"), true, 1.5f, -0.5f, 0.25f);
  audio_.stopEffect(handle);
  audio_.pauseAll();
  audio_.resumeAll();
  audio_.stopBackgroundMusic();

  const auto& calls = audio_.calls();
  // Fatal on a wrong count, because the checks below index into the list.
  ASSERT_EQ(calls.size(), 7u);
  std::vector<std::string> operations;
  for (const AudioCall& call : calls) operations.push_back(call.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"preloadMusic", "playMusic", "playEffect", "stopEffect",
                                                  "pauseAll", "resumeAll", "stopMusic"}));
  EXPECT_TRUE(calls[1].loop);
  EXPECT_EQ(calls[2].file, path("tap.ogg"));
  EXPECT_TRUE(calls[2].loop);
  EXPECT_EQ(calls[2].handle, handle);
  EXPECT_FLOAT_EQ(calls[2].pitch, 1.5f);
  EXPECT_FLOAT_EQ(calls[2].pan, -0.5f);
  EXPECT_FLOAT_EQ(calls[2].gain, 0.25f);
  EXPECT_EQ(calls[3].handle, handle);
}

TEST_F(RecordingAudioEngineTest, StopByHandleStopsOnlyThatEffect) {
  const auto first = audio_.playEffect(path("loop.wav"), true, 1, 0, 1);
  const auto second = audio_.playEffect(path("loop.wav"), true, 1, 0, 1);
  const auto once = audio_.playEffect(path("tap.ogg"), false, 1, 0, 1);
  audio_.stopEffect(first);
  EXPECT_FALSE(audio_.isEffectPlaying(first));
  EXPECT_TRUE(audio_.isEffectPlaying(second));
  EXPECT_TRUE(audio_.isEffectPlaying(once));
  EXPECT_TRUE(audio_.playingEffects().at(second).loop);
  EXPECT_FALSE(audio_.playingEffects().at(once).loop);

  audio_.stopEffect(first);  // already stopped
  // Neither a handle stopped before nor the invalid one may disturb the effects still playing.
  audio_.stopEffect(kInvalidAudioHandle);
  EXPECT_TRUE(audio_.isEffectPlaying(second));

  audio_.stopAllEffects();
  EXPECT_FALSE(audio_.isEffectPlaying(second));
  EXPECT_FALSE(audio_.isEffectPlaying(once));
  EXPECT_TRUE(audio_.playingEffects().empty());
}

TEST_F(RecordingAudioEngineTest, UnloadingAFileStopsItsEffectsOnly) {
  const auto tap = audio_.playEffect(path("tap.ogg"), true, 1, 0, 1);
  const auto loop = audio_.playEffect(path("loop.wav"), true, 1, 0, 1);
  // Unloading goes by file: the effect from loop.wav plays on until unloadAll.
  audio_.unloadEffect(path("tap.ogg"));
  EXPECT_FALSE(audio_.isEffectPlaying(tap));
  EXPECT_TRUE(audio_.isEffectPlaying(loop));
  audio_.unloadAll();
  EXPECT_FALSE(audio_.isEffectPlaying(loop));
}

TEST_F(RecordingAudioEngineTest, MusicPlaysUntilStoppedOrReplaced) {
  EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
  audio_.playBackgroundMusic(path("loop.wav"), true);
  EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
  EXPECT_TRUE(audio_.isMusicLooping());
  audio_.pauseAll();
  EXPECT_TRUE(audio_.isPaused());
  // Paused music still counts as playing; pausing shows in isPaused instead.
  EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
  audio_.resumeAll();
  // Played without a stop in between, so the new track and its loop flag must replace the old
  // ones.
  audio_.playBackgroundMusic(path("tap.ogg"), false);
  EXPECT_EQ(audio_.currentMusic(), path("tap.ogg"));
  EXPECT_FALSE(audio_.isMusicLooping());
  audio_.stopBackgroundMusic();
  EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
}

TEST_F(RecordingAudioEngineTest, MissingOrBrokenFilesPlayNothingAndLogOnce) {
  struct Case {
    const char* name;
    std::string file;
  };
  for (const Case& c :
       {Case{"missing", path("nowhere.ogg")}, Case{"not audio", path("broken.ogg")}, Case{"no name", ""}}) {
    SCOPED_TRACE(c.name);
    reef::clearErrorLines();
    EXPECT_EQ(audio_.playEffect(c.file, true, 1, 0, 1), kInvalidAudioHandle);
    EXPECT_EQ(audio_.playEffect(c.file, false, 1, 0, 1), kInvalidAudioHandle);
    // Two failed plays of one file leave a single error line. The log is emptied at the top of
    // each round, so the count belongs to this file alone.
    EXPECT_EQ(reef::errorLines().size(), 1u);
    EXPECT_EQ(audio_.calls().back().operation, "playEffect");
    // A failed play is recorded too, with the invalid handle as its result.
    EXPECT_EQ(audio_.calls().back().handle, kInvalidAudioHandle);

    // Good music is started first to show that a failed replacement leaves silence, not the
    // earlier track.
    audio_.playBackgroundMusic(path("loop.wav"), true);
    audio_.playBackgroundMusic(c.file, true);
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
  }
  EXPECT_TRUE(audio_.playingEffects().empty());
}

TEST(AudioEngine, StartsSilentAndUsesTheInstalledBackend) {
  auto* recording = dynamic_cast<RecordingAudioEngine*>(&reef::AudioEngine::instance());
  ASSERT_NE(recording, nullptr);
  auto installed = std::make_unique<RecordingAudioEngine>();
  // Ownership moves into install() on the next line, so the address is taken before that. It is
  // used only while this engine is the installed one.
  RecordingAudioEngine* raw = installed.get();
  reef::AudioEngine::install(std::move(installed));
  EXPECT_EQ(&reef::AudioEngine::instance(), raw);
  reef::AudioEngine::instance().stopAllEffects();
  EXPECT_EQ(raw->calls().size(), 1u);
  // Installing null brings back a recording engine, so instance() still has something to return.
  reef::AudioEngine::install(nullptr);
  EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&reef::AudioEngine::instance()), nullptr);
}

}  // namespace
