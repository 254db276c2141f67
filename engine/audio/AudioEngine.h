// The audio engine: one background music track and any number of sound
// effects, each effect identified by the handle its play call returns.
//
// Usage:
//   AudioEngine::install(SdlMixerAudioEngine::create());  // desktop; headless runs
//                                                         // install a RecordingAudioEngine
//   AudioEngine& audio = AudioEngine::instance();
//   audio.playBackgroundMusic("res/Sound/android/music_logo.ogg", true);
//   AudioHandle tap = audio.playEffect("res/Sound/android/effect_dianji.ogg");
//   audio.stopEffect(tap);
//
// File names are resolved through FileUtils. A file that is missing or cannot
// be decoded logs one error line and plays nothing: playEffect then returns
// kInvalidAudioHandle. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace reef {

using AudioHandle = uint32_t;
constexpr AudioHandle kInvalidAudioHandle = 0;

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // The installed backend; a silent RecordingAudioEngine until one is installed.
  static AudioEngine& instance();
  // Replaces (and destroys) the installed backend; nullptr goes back to the silent default.
  static void install(std::unique_ptr<AudioEngine> engine);

  virtual void preloadBackgroundMusic(const std::string& file) = 0;
  // Replaces the music that plays, if any; `loop` plays it forever, else once.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  // True from a successful play until the music is stopped or has played out;
  // paused music counts as playing.
  virtual bool isBackgroundMusicPlaying() const = 0;

  virtual void preloadEffect(const std::string& file) = 0;
  // pitch 1 is the recorded speed, pan -1 (left) to 1 (right), gain 0 to 1.
  virtual AudioHandle playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                 float pan = 0.0f, float gain = 1.0f) = 0;
  // Stopping a handle that has ended, was stopped or never existed does nothing.
  virtual void stopEffect(AudioHandle handle) = 0;
  virtual void stopAllEffects() = 0;
  virtual bool isEffectPlaying(AudioHandle handle) const = 0;

  // Pause and resume the music and every effect (the app going to and coming
  // back from the background).
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;

  // The platform silences the whole output while the app is in the
  // background, apart from what the game paused itself: resuming the output
  // leaves the game's own pauses as they were.
  void setOutputPaused(bool paused);
  bool isOutputPaused() const { return outputPaused_; }

  // Stops the effects that play the file and frees its decoded data.
  virtual void unloadEffect(const std::string& file) = 0;
  // Stops everything and frees every decoded file.
  virtual void unloadAll() = 0;

 protected:
  virtual void pauseOutput() = 0;
  virtual void resumeOutput() = 0;

 private:
  bool outputPaused_ = false;
};

}  // namespace reef
