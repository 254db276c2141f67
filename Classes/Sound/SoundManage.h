// The sound manager: background music and effects by sound id, the sound
// switch, and the looping effects that can be stopped by id.
#pragma once

#include <cstdint>
#include <map>

#include "Sound/SoundMapping.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class SoundManage : public sup::Singleton<SoundManage, reef::Ref> {
 public:
  SoundManage();

  bool isSoundOn() const { return m_bSoundOn; }
  void setSoundOn(bool on);

  void playMusic(RES_SOUND_ID id);
  void stopMusic();
  RES_SOUND_ID getCurrentMusic() const { return m_currentMusic; }

  // The effect handle; for a looping effect of an id that loops already, the
  // running loop's handle (a second loop could never be stopped).
  uint32_t playSound(RES_SOUND_ID id, bool loop);
  void stopSound(RES_SOUND_ID id);

 private:
  bool m_bSoundOn = true;
  RES_SOUND_ID m_currentMusic = SoundMapping::SOUND_NONE;
  std::map<RES_SOUND_ID, uint32_t> m_loopingEffects;
};
