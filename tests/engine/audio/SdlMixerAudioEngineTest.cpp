/*
 * Plays a short real sound through SDL2_mixer and checks when effects and music count as playing.
 * SetUp selects SDL's dummy driver, creates an engine for the test and finds the tone that nearly
 * every test plays. Sound runs on in real time beside the test, so endings are awaited by polling
 * with waitFor() and not expected at a fixed moment. The tests cover effects, stale handles,
 * pitch, music, unusable files and unloading.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/SdlMixerAudioEngine.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;
using reef::kInvalidAudioHandle;
using reef::SdlMixerAudioEngine;

// Built from the source folder given at compile time, so the tests do not depend on the directory
// they are started in.
fs::path fixtures() { return fs::path(LAGOONA_SOURCE_DIR) / "tests/engine/audio/fixtures"; }

// Waits (in real time: the dummy driver consumes audio at the device rate) until `done` holds.
template <typename Condition>
bool waitFor(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The condition is tested before the limit, so it is tried at least once. Running out of time
    // gives false, which the caller has to check.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The 0.3 s tone in fixtures/beep.ogg, played through SDL2_mixer on its dummy driver.
class SdlMixerAudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver variable when its audio starts, so the variable has to be set before
    // the engine is created.
    audio_ = SdlMixerAudioEngine::create();
    ASSERT_NE(audio_, nullptr);
    beep_ = (fixtures() / "beep.ogg").string();
    ASSERT_TRUE(fs::exists(beep_)) << beep_;
  }

  std::unique_ptr<SdlMixerAudioEngine> audio_;
  std::string beep_;
};

TEST_F(SdlMixerAudioEngineTest, AnEffectPlaysOutWhileALoopKeepsPlaying) {
  const auto once = audio_->playEffect(beep_, false, 1, 0, 1);
  const auto loop = audio_->playEffect(beep_, true, 1, -1, 0.5f);
  ASSERT_NE(once, kInvalidAudioHandle);
  ASSERT_NE(loop, kInvalidAudioHandle);
  EXPECT_NE(once, loop);
  EXPECT_TRUE(audio_->isEffectPlaying(once));
  // The one-shot ends by itself after its 0.3 s, while the loop started beside it must go on.
  EXPECT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(once); }));
  EXPECT_TRUE(audio_->isEffectPlaying(loop));
  audio_->stopEffect(loop);
  EXPECT_FALSE(audio_->isEffectPlaying(loop));
}

TEST_F(SdlMixerAudioEngineTest, AStaleHandleDoesNotStopALaterSoundOnTheSameChannel) {
  const auto first = audio_->playEffect(beep_, false, 1, 0, 1);
  // Once the first sound has ended, its channel is free for the next one. The old handle must then
  // no longer match, or stopping it would silence the later sound.
  ASSERT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(first); }));
  const auto later = audio_->playEffect(beep_, true, 1, 0, 1);
  audio_->stopEffect(first);
  EXPECT_TRUE(audio_->isEffectPlaying(later));
  audio_->stopAllEffects();
  EXPECT_FALSE(audio_->isEffectPlaying(later));
}

TEST_F(SdlMixerAudioEngineTest, AHigherPitchPlaysFaster) {
  // Both play from the same mixer callback: when the fast one has played out,
  // the one at normal pitch is still playing, however slowly the device runs.
  const auto normal = audio_->playEffect(beep_, false, 1, 0, 1);
  // At pitch 4 the 0.3 s tone lasts about 0.075 s.
  const auto fast = audio_->playEffect(beep_, false, 4, 0, 1);
  ASSERT_NE(normal, kInvalidAudioHandle);
  ASSERT_NE(fast, kInvalidAudioHandle);
  ASSERT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(fast); }));
  EXPECT_TRUE(audio_->isEffectPlaying(normal));
  EXPECT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(normal); }));
}

TEST_F(SdlMixerAudioEngineTest, MusicLoopsUntilStoppedAndPlaysOnceOtherwise) {
  audio_->preloadBackgroundMusic(beep_);
  audio_->playBackgroundMusic(beep_, true);
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  // Longer than the 0.3 s tone, so music still playing afterwards must have started over.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  audio_->pauseAll();
  audio_->resumeAll();
  audio_->stopBackgroundMusic();
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());

  audio_->playBackgroundMusic(beep_, false);
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  EXPECT_TRUE(waitFor([&] { return !audio_->isBackgroundMusicPlaying(); }));
}

TEST_F(SdlMixerAudioEngineTest, MissingOrUndecodableFilesPlayNothingAndLogOnce) {
  const fs::path broken = fs::temp_directory_path() / ("reef_broken_" + std::to_string(::getpid()) + ".ogg");
  // Starts with the marker of an Ogg page but has no stream behind it, so the file exists and
  // still cannot be decoded.
  std::ofstream(broken) << "OggS but not really a vorbis stream";
  for (const std::string& file : {std::string("/no/such/file.ogg"), broken.string()}) {
    SCOPED_TRACE(file);
    reef::clearErrorLines();
    EXPECT_EQ(audio_->playEffect(file, false, 1, 0, 1), kInvalidAudioHandle);
    EXPECT_EQ(audio_->playEffect(file, true, 1, 0, 1), kInvalidAudioHandle);
    audio_->playBackgroundMusic(file, true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // Two effect plays and one music play have failed by now, and together they leave one line.
    EXPECT_EQ(reef::errorLines().size(), 1u);  // a broken file is reported once
  }
  fs::remove(broken);
}

TEST_F(SdlMixerAudioEngineTest, UnloadingStopsThePlayingEffect) {
  const auto loop = audio_->playEffect(beep_, true, 1, 0, 1);
  // The same file at another pitch: unloading by file name has to stop this one as well as the
  // plain loop.
  const auto pitched = audio_->playEffect(beep_, true, 0.5f, 0, 1);
  audio_->unloadEffect(beep_);
  EXPECT_FALSE(audio_->isEffectPlaying(loop));
  EXPECT_FALSE(audio_->isEffectPlaying(pitched));
  // Unloading does not bar the file; it can be played again afterwards.
  EXPECT_NE(audio_->playEffect(beep_, false, 1, 0, 1), kInvalidAudioHandle);
}

}  // namespace
