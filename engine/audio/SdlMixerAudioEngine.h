// The audio backend that plays through SDL2_mixer (desktop and Android).
//
// Music streams from its file; effects are decoded once and kept until
// unloaded. Each effect plays on a mixer channel; its handle stays tied to
// that play only, so a stale handle never stops a later sound that reuses the
// channel. A pitch other than 1 plays a resampled copy of the decoded sound.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace reef {

class SdlMixerAudioEngine : public AudioEngine {
 public:
  // Opens the audio device; nullptr (and one error line) when there is none.
  static std::unique_ptr<SdlMixerAudioEngine> create();
  ~SdlMixerAudioEngine() override;

  void preloadBackgroundMusic(const std::string& file) override;
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;

  void preloadEffect(const std::string& file) override;
  AudioHandle playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(AudioHandle handle) override;
  void stopAllEffects() override;
  bool isEffectPlaying(AudioHandle handle) const override;

  void pauseAll() override;
  void resumeAll() override;
  void unloadEffect(const std::string& file) override;
  void unloadAll() override;

 protected:
  void pauseOutput() override;
  void resumeOutput() override;

 private:
  SdlMixerAudioEngine() = default;
  _Mix_Music* music(const std::string& file);
  Mix_Chunk* chunk(const std::string& file);
  Mix_Chunk* pitchedChunk(const std::string& file, Mix_Chunk* original, float pitch);
  int channelOf(AudioHandle handle) const;
  int startChannel(Mix_Chunk* sound, bool loop);
  void haltChannelsPlaying(const Mix_Chunk* sound);

  int sampleRate_ = 0;
  uint16_t sampleFormat_ = 0;
  int outputChannels_ = 0;
  std::map<std::string, _Mix_Music*> musicByPath_;
  std::map<std::string, Mix_Chunk*> chunksByPath_;
  // Resampled copies by (path, pitch in hundredths).
  std::map<std::pair<std::string, int>, Mix_Chunk*> pitchedByKey_;
  // The handle of the play that each mixer channel was last given.
  std::vector<AudioHandle> channelHandles_;
  // Files that failed to load; they are not tried (or reported) again.
  std::set<std::string> unplayable_;
  AudioHandle nextHandle_ = 1;
  // What the output pause stopped (the game's own pauses stay out of it).
  std::vector<int> outputPausedChannels_;
  bool outputPausedMusic_ = false;
};

}  // namespace reef
