// A silent audio backend for headless runs and tests: it logs every call that
// changes what plays, in order, and keeps simulated handles.
//
// It checks that each file exists and starts like an audio file (Ogg, RIFF
// WAVE, FLAC or MP3), so a missing or broken asset shows up as one error line
// and a failed play (handle 0), as it would with a real device. Without a
// clock, an effect that does not loop counts as playing until it is stopped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace reef {

struct AudioCall {
  // "preloadMusic", "playMusic", "stopMusic", "preloadEffect", "playEffect",
  // "stopEffect", "stopAllEffects", "pauseAll", "resumeAll", "unloadEffect", "unloadAll",
  // "pauseOutput", "resumeOutput".
  std::string operation;
  std::string file;  // as the caller named it; empty for calls without a file
  bool loop = false;
  AudioHandle handle = kInvalidAudioHandle;  // returned by playEffect, given to stopEffect
  float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
};

class RecordingAudioEngine : public AudioEngine {
 public:
  void preloadBackgroundMusic(const std::string& file) override;
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return !currentMusic_.empty(); }

  void preloadEffect(const std::string& file) override;
  AudioHandle playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(AudioHandle handle) override;
  void stopAllEffects() override;
  bool isEffectPlaying(AudioHandle handle) const override { return effects_.count(handle) > 0; }

  void pauseAll() override;
  void resumeAll() override;
  void unloadEffect(const std::string& file) override;
  void unloadAll() override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // The calls as a JSON array, for the automation dump: each with "op", and
  // "file", "loop", "handle", "pitch", "pan", "gain" where the call has them.
  std::string callsJson() const;
  // The music file that plays (empty when none) and whether everything is paused.
  const std::string& currentMusic() const { return currentMusic_; }
  bool isMusicLooping() const { return musicLoops_; }
  bool isPaused() const { return paused_; }
  struct PlayingEffect {
    std::string file;
    bool loop = false;
  };
  // The effects that play now, by handle.
  const std::map<AudioHandle, PlayingEffect>& playingEffects() const { return effects_; }

 protected:
  void pauseOutput() override { record("pauseOutput"); }
  void resumeOutput() override { record("resumeOutput"); }

 private:
  bool isPlayable(const std::string& file);
  void record(AudioCall call) { calls_.push_back(std::move(call)); }
  void record(const char* operation, const std::string& file = {}, AudioHandle handle = kInvalidAudioHandle);

  std::vector<AudioCall> calls_;
  std::map<std::string, bool> playableByFile_;
  std::map<AudioHandle, PlayingEffect> effects_;
  std::string currentMusic_;
  bool musicLoops_ = false;
  bool paused_ = false;
  AudioHandle nextHandle_ = 1;
};

}  // namespace reef
