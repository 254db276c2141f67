/*
 * Plays music and effects by sound id through the audio engine and keeps the sound switch in the
 * save data. The current music id is tracked apart from playback, so the right track can start
 * when sound comes back on. Looping effects are recorded by id with their handles, which is what
 * stopSound works from.
 */
#include "Sound/SoundManage.h"

#include "Entity/SaveManage.h"
#include "audio/AudioEngine.h"

SoundManage::SoundManage() {
  reef::AudioEngine& audio = reef::AudioEngine::instance();
  audio.preloadBackgroundMusic(SoundMapping::getSoundPath(SoundMapping::SOUND_MUSIC_LOGO));
  audio.preloadBackgroundMusic(SoundMapping::getSoundPath(SoundMapping::SOUND_MUSIC_GAME));
  // This relies on the effect ids running without a gap from SOUND_EFFECT_BEGINBUTTON to just
  // before SOUND_COUNT; the two music tracks are loaded separately above.
  for (int id = SoundMapping::SOUND_EFFECT_BEGINBUTTON; id < SoundMapping::SOUND_COUNT; ++id) {
    audio.preloadEffect(SoundMapping::getSoundPath(static_cast<RES_SOUND_ID>(id)));
  }
  // A parent who switched the sound off expects it to stay off after a restart.
  m_bSoundOn = SaveManage::instance()->getBoolSave(IS_SOUND_ON, true);
}

void SoundManage::setSoundOn(bool on) {
  reef::AudioEngine& audio = reef::AudioEngine::instance();
  m_bSoundOn = on;
  if (!on) {
    if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
    for (const auto& [id, handle] : m_loopingEffects) audio.stopEffect(handle);
  } else {
    // playMusic records its id even while sound is off, so the track chosen last starts here.
    // After stopMusic there is none, and the music stays silent.
    if (m_currentMusic != SoundMapping::SOUND_NONE) {
      audio.playBackgroundMusic(SoundMapping::getSoundPath(m_currentMusic), true);
    }
    for (const auto& [id, handle] : m_loopingEffects) audio.playEffect(SoundMapping::getSoundPath(id), false);
  }
  SaveManage::instance()->setBoolSave(IS_SOUND_ON, on);
}

void SoundManage::playMusic(RES_SOUND_ID id) {
  // The same id does not restart the track. To start it afresh, call stopMusic first, as
  // SelectScene does, because that clears the current id.
  if (id == m_currentMusic) return;
  const char* file = SoundMapping::getSoundPath(id);
  // An unknown id has an empty path; the current music then plays on and stays recorded.
  if (!*file) return;
  m_currentMusic = id;
  if (m_bSoundOn) {
    reef::AudioEngine& audio = reef::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(file, true);
  }
}

void SoundManage::stopMusic() {
  m_currentMusic = SoundMapping::SOUND_NONE;
  reef::AudioEngine::instance().stopBackgroundMusic();
}

uint32_t SoundManage::playSound(RES_SOUND_ID id, bool loop) {
  const char* file = SoundMapping::getSoundPath(id);
  if (!*file) return reef::kInvalidAudioHandle;
  reef::AudioEngine& audio = reef::AudioEngine::instance();
  if (loop) {
    auto running = m_loopingEffects.find(id);
    // A recorded handle may belong to a loop that has ended, so it is reused only while the engine
    // still reports it playing; otherwise a new loop replaces it.
    if (running != m_loopingEffects.end() && audio.isEffectPlaying(running->second)) return running->second;
  }
  const uint32_t handle = audio.playEffect(file, loop, 1.0f, 0.0f, 1.0f);
  if (loop) m_loopingEffects[id] = handle;
  return handle;
}

void SoundManage::stopSound(RES_SOUND_ID id) {
  // One-shot effects are not recorded, so they cannot be stopped here.
  auto it = m_loopingEffects.find(id);
  if (it == m_loopingEffects.end()) return;
  reef::AudioEngine::instance().stopEffect(it->second);
  m_loopingEffects.erase(it);
}
