// The sound manager: background music and effects by sound id, the sound
// switch, and the looping effects that can be stopped by id.
#pragma once

#include <cstdint>
#include <map>

#include "Sound/SoundMapping.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class SoundManage : public sup::Singleton<SoundManage, reef::Ref> {
  friend class sup::Singleton<SoundManage, reef::Ref>;

 public:
  // The stored switch ("IS_SOUND_ON"); on when nothing is stored.
  bool isSoundOn() const { return m_bSoundOn; }
  void setSoundOn(bool on);

  // Makes `id` the current music and, with sound on, plays it in a loop; the
  // current music goes on untouched.
  void playMusic(RES_SOUND_ID id);
  void stopMusic();
  RES_SOUND_ID getCurrentMusic() const { return m_currentMusic; }

  // Plays whether or not sound is on; returns the effect handle. A looping
  // effect of an id whose loop still plays returns that loop's handle: a
  // second loop could never be stopped by id.
  uint32_t playSound(RES_SOUND_ID id, bool loop);
  // Stops the recorded loop of `id`, if any.
  void stopSound(RES_SOUND_ID id);

 private:
  // Preloads every sound and reads the stored switch back.
  SoundManage();

  bool m_bSoundOn = true;
  RES_SOUND_ID m_currentMusic = SoundMapping::SOUND_NONE;
  std::map<RES_SOUND_ID, uint32_t> m_loopingEffects;
};
