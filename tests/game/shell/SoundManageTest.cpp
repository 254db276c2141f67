/*
 * Checks SoundManage through a recording audio engine: each test drives the singleton with
 * playMusic, playSound, stopSound or setSoundOn, then reads the recorded calls and what the engine
 * still plays. The manager, the settings store and the recording are shared state, so tests that
 * count calls start from a rebuilt manager and an emptied recording. Files are compared by path,
 * mostly against the id-indexed table g_arrSounds. The cases run from preloading through music,
 * effects and loops to the stored switch and ids outside the table.
 */
#include <gtest/gtest.h>

#include "Entity/SaveManage.h"
#include "Sound/SoundManage.h"
#include "game/shell/ShellTest.h"

namespace shell_test {
namespace {

using namespace SoundMapping;

constexpr const char* kLogoMusic = "res/Sound/android/music_logo.ogg";
constexpr const char* kGameMusic = "res/Sound/android/music_game.ogg";
constexpr const char* kLens = "res/Sound/android/effect_niujingtou.ogg";
constexpr const char* kTap = "res/Sound/android/effect_dianji.ogg";

class SoundManageTest : public ShellTest {
 protected:
  // Destroying first makes instance() build a new manager, so no current music or recorded loop
  // carries over. The recording is cleared last because building the manager records the preload
  // calls.
  SoundManage* freshManager() {
    SoundManage::destroyInstance();
    SoundManage* sounds = SoundManage::instance();
    audio->clearCalls();
    return sounds;
  }

  // A launch on the same settings file: a new store and a new manager.
  SoundManage* restart() {
    SoundManage::destroyInstance();
    // The store is reopened before instance() builds the new manager, so the switch it reads comes
    // from the file.
    reef::SettingsStore::instance().open(temp.file("settings.json"));
    return SoundManage::instance();
  }
};

TEST_F(SoundManageTest, PreloadsBothMusicsThenEveryEffectInIdOrder) {
  // freshManager() would clear the very preload calls this test checks.
  SoundManage::instance();
  EXPECT_EQ(filesOf("preloadMusic"), (std::vector<std::string>{kLogoMusic, kGameMusic}));
  const std::vector<std::string> effects = filesOf("preloadEffect");
  // An ASSERT, because the loop indexes the list: SOUND_EFFECT_BEGINBUTTON is compared with entry
  // 0, the next id with entry 1.
  ASSERT_EQ(effects.size(), 44u);
  for (int id = SOUND_EFFECT_BEGINBUTTON; id < SOUND_COUNT; ++id) {
    EXPECT_EQ(effects[id - SOUND_EFFECT_BEGINBUTTON], g_arrSounds[id]) << "id " << id;
  }
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(reef::errorLines().empty())
      << "every sound of the table is in the asset tree: " << reef::errorLines().front();
}

TEST_F(SoundManageTest, TheCurrentMusicGoesOnAndStopMusicLetsItRestart) {
  SoundManage* sounds = freshManager();
  sounds->playMusic(SOUND_MUSIC_GAME);
  sounds->playMusic(SOUND_MUSIC_GAME);
  EXPECT_EQ(filesOf("playMusic"), (std::vector<std::string>{kGameMusic}));
  EXPECT_TRUE(audio->isMusicLooping());

  // Stopping also resets the current id to SOUND_NONE. Without that, the next playMusic of the
  // same id would count as already playing and stay silent.
  sounds->stopMusic();
  EXPECT_EQ(sounds->getCurrentMusic(), SOUND_NONE);
  EXPECT_EQ(audio->currentMusic(), "");
  sounds->playMusic(SOUND_MUSIC_GAME);
  EXPECT_EQ(filesOf("playMusic").size(), 2u);
  EXPECT_EQ(audio->currentMusic(), kGameMusic);
}

TEST_F(SoundManageTest, WithSoundOffMusicIsRememberedAndStartsWhenSwitchedOn) {
  SoundManage* sounds = freshManager();
  sounds->setSoundOn(false);
  // With the switch off the id is only remembered; setSoundOn(true) later hands it to the engine.
  sounds->playMusic(SOUND_MUSIC_LOGO);
  EXPECT_EQ(sounds->getCurrentMusic(), SOUND_MUSIC_LOGO);
  EXPECT_TRUE(filesOf("playMusic").empty());

  sounds->setSoundOn(true);
  EXPECT_EQ(filesOf("playMusic"), (std::vector<std::string>{kLogoMusic}));
  EXPECT_EQ(audio->currentMusic(), kLogoMusic);
  EXPECT_TRUE(audio->isMusicLooping());
}

TEST_F(SoundManageTest, EffectsPlayWhetherOrNotSoundIsOn) {
  SoundManage* sounds = freshManager();
  sounds->setSoundOn(false);
  const uint32_t handle = sounds->playSound(SOUND_EFFECT_DIANJI, false);
  EXPECT_NE(handle, reef::kInvalidAudioHandle);
  // The effect's record is the newest one, whatever setSoundOn(false) recorded before it.
  ASSERT_EQ(audio->calls().back().operation, "playEffect");
  const reef::AudioCall& call = audio->calls().back();
  EXPECT_EQ(call.file, kTap);
  EXPECT_FALSE(call.loop);
  EXPECT_EQ(call.pitch, 1.0f);
  EXPECT_EQ(call.pan, 0.0f);
  EXPECT_EQ(call.gain, 1.0f);
}

TEST_F(SoundManageTest, ASecondLoopOfTheSameIdGivesTheRunningLoopSoItCanBeStopped) {
  SoundManage* sounds = freshManager();
  const uint32_t first = sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  // If the second request started its own loop, stopSound, which takes only the id, could leave
  // one of the two running.
  const uint32_t second = sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(filesOf("playEffect").size(), 1u) << "one loop plays";

  sounds->stopSound(SOUND_EFFECT_NIUJINGTOU);
  EXPECT_TRUE(audio->playingEffects().empty()) << "nothing keeps looping";
  sounds->stopSound(SOUND_EFFECT_NIUJINGTOU);
  EXPECT_EQ(filesOf("stopEffect").size(), 1u) << "a second stop has nothing to stop";

  const uint32_t again = sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  EXPECT_NE(again, first) << "after a stop, a new loop starts";
  EXPECT_EQ(audio->playingEffects().count(again), 1u);
}

TEST_F(SoundManageTest, ALoopThatEndedElsewhereIsStartedAgain) {
  SoundManage* sounds = freshManager();
  const uint32_t first = sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  // Stopped at the engine, behind the manager's back: the handle it recorded is now stale, and
  // playSound must not return it.
  reef::AudioEngine::instance().stopAllEffects();
  const uint32_t second = sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  EXPECT_NE(second, first);
  sounds->stopSound(SOUND_EFFECT_NIUJINGTOU);
  EXPECT_TRUE(audio->playingEffects().empty());
}

TEST_F(SoundManageTest, SwitchingOffStopsMusicAndLoopsAndSwitchingOnRestartsThem) {
  SoundManage* sounds = freshManager();
  sounds->playMusic(SOUND_MUSIC_GAME);
  // Started in the order 17, 10, so the check for id order below cannot pass by start order.
  sounds->playSound(SOUND_EFFECT_NIUJINGTOU, true);
  sounds->playSound(SOUND_EFFECT_CHUIFENGJI, true);
  audio->clearCalls();

  sounds->setSoundOn(false);
  EXPECT_FALSE(sounds->isSoundOn());
  EXPECT_EQ(audio->currentMusic(), "");
  EXPECT_TRUE(audio->playingEffects().empty());
  EXPECT_EQ(sounds->getCurrentMusic(), SOUND_MUSIC_GAME) << "the music stays current";

  audio->clearCalls();
  sounds->setSoundOn(true);
  EXPECT_EQ(filesOf("playMusic"), (std::vector<std::string>{kGameMusic})) << "from the start";
  // Each recorded loop's sound once, not looping, in id order (10 before 17).
  ASSERT_EQ(filesOf("playEffect"), (std::vector<std::string>{g_arrSounds[SOUND_EFFECT_CHUIFENGJI],
                                                             g_arrSounds[SOUND_EFFECT_NIUJINGTOU]}));
  for (const reef::AudioCall& call : audio->calls()) {
    if (call.operation == "playEffect") {
      EXPECT_FALSE(call.loop);
    }
  }
  sounds->stopSound(SOUND_EFFECT_NIUJINGTOU);
  // The restarted effect no longer loops, yet stopSound still finds its record and makes one
  // engine call.
  EXPECT_EQ(filesOf("stopEffect").size(), 1u) << "the loop stays recorded";
}

TEST_F(SoundManageTest, TheSwitchIsStoredAndReadBackAtTheNextLaunch) {
  EXPECT_TRUE(SoundManage::instance()->isSoundOn()) << "on when nothing is stored";
  SoundManage::instance()->setSoundOn(false);
  // A second store on the same file sees only what reached the disk. The default is true, so false
  // can come only from the file.
  reef::SettingsStore onDisk;
  onDisk.open(temp.file("settings.json"));
  EXPECT_FALSE(onDisk.getBool("IS_SOUND_ON", true)) << "written and flushed";

  EXPECT_FALSE(restart()->isSoundOn()) << "a parent's \"sound off\" survives a restart";
  SoundManage::instance()->setSoundOn(true);
  EXPECT_TRUE(restart()->isSoundOn());
}

TEST_F(SoundManageTest, IdsOutsideTheTableLogAndPlayNothing) {
  SoundManage* sounds = freshManager();
  reef::clearErrorLines();
  // One id below the table, the first one past its end and one far beyond.
  for (int id : {-2, static_cast<int>(SOUND_COUNT), 1000}) {
    EXPECT_STREQ(getSoundPath(static_cast<RES_SOUND_ID>(id)), "") << id;
    EXPECT_EQ(sounds->playSound(static_cast<RES_SOUND_ID>(id), true), reef::kInvalidAudioHandle);
    sounds->playMusic(static_cast<RES_SOUND_ID>(id));
  }
  EXPECT_TRUE(audio->calls().empty());
  EXPECT_EQ(sounds->getCurrentMusic(), SOUND_NONE);
  // Three ids times three calls each (getSoundPath, playSound, playMusic) make nine lines.
  EXPECT_EQ(reef::errorLines().size(), 9u) << "one line per call";
  sounds->playMusic(SOUND_NONE);
  EXPECT_EQ(reef::errorLines().size(), 9u) << "no music while none plays is no change";
  EXPECT_STREQ(getSoundPath(SOUND_EFFECT_LIWUDIAOLUO), "res/Sound/android/effect_liwudiaoluo.ogg");
  EXPECT_STREQ(getSoundPath(SOUND_MUSIC_LOGO), kLogoMusic);
  EXPECT_STREQ(getSoundPath(SOUND_EFFECT_NIUJINGTOU), kLens);
}

}  // namespace
}  // namespace shell_test
