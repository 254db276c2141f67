/*
 * Plays music and effects through SDL_mixer, loading each file on first use and caching it under
 * the name the caller gave. An effect goes from chunk to pitchedChunk to startChannel, and the
 * handle returned is stored in channelHandles_ at the index of its mixer channel. That vector must
 * stay as long as the mixer's channel list, since every handle lookup turns a position in it into
 * a channel number. Sounds are halted before their memory is freed, and everything is freed before
 * the device closes.
 */
#include "audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/AudioFileCheck.h"
#include "base/FileUtils.h"
#include "base/Log.h"

namespace reef {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

// ALSA prints its own lines to stderr for every device it probes and cannot
// open; SDL reports the failure itself, so its handler stays silent.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Looks the library up at run time, so a system without it simply skips this step. It has to run
// before the device is opened, because that is when the probing messages appear.
void silenceAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(ErrorHandler);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(ignoreAlsaError);
  }
  // Stays loaded: SDL opens the same library and the handler lives in it.
}

// A file of the asset pack, read in place (music streams from the map, which
// lives as long as the resource root); none for a loose file.
SDL_RWops* packedFile(const std::string& path) {
  if (!FileUtils::instance().isPackedRoot()) return nullptr;
  const auto bytes = FileUtils::instance().readInPlace(path);
  // The SDL stream neither copies nor owns the memory, and the local bytes object ends with this
  // function. Only data that lies in the pack itself may therefore be handed out; anything else
  // returns null and the caller loads by path.
  if (!bytes || !bytes->isInPlace()) return nullptr;
  return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
}

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // Shuts the subsystem down again so that a second attempt starts it afresh; SDL picks its audio
  // driver at that point, which is when the silent driver hint set by create takes effect.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

// Tries the real device, then the silent one, and builds the engine only once a device is open.
// The destructor can therefore close the device and quit the mixer without checking.
std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::create() {
  silenceAlsa();
  Mix_Init(MIX_INIT_OGG);
  if (!openDevice()) {
    // No sound device (a server, a muted laptop without ALSA cards): the game
    // plays on with SDL's silent driver, so music and effects keep their timing.
    REEF_LOG_INFO("audio: no sound device (%s); playing silently", SDL_GetError());
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!openDevice()) {
      REEF_LOG_ERROR("audio: cannot open even the silent device: %s", SDL_GetError());
      Mix_Quit();
      return nullptr;
    }
  }
  std::unique_ptr<SdlMixerAudioEngine> engine(new SdlMixerAudioEngine());
  // Reads back the format actually in use; pitchedChunk depends on it to interpret decoded
  // samples.
  Mix_QuerySpec(&engine->sampleRate_, &engine->sampleFormat_, &engine->outputChannels_);
  // Sized by the count the mixer reports, not the count requested, so that indexes and channels
  // match.
  engine->channelHandles_.assign(Mix_AllocateChannels(kInitialChannels), kInvalidAudioHandle);
  return engine;
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
  // Chunks and tracks have to be freed while the mixer is still open.
  unloadAll();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached track or loads it; null means the file is missing, fails the header check or
// cannot be decoded. The failure set is shared with chunk, so a name that failed here is also
// refused there until unloadEffect or unloadAll forgets it.
Mix_Music* SdlMixerAudioEngine::music(const std::string& file) {
  if (auto cached = musicByPath_.find(file); cached != musicByPath_.end()) return cached->second;
  if (unplayable_.count(file)) return nullptr;
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  Mix_Music* loaded = nullptr;
  if (path.empty()) {
    REEF_LOG_ERROR("audio: cannot find %s", file.c_str());
  } else if (const std::string problem = audioFileProblem(path); !problem.empty()) {
    REEF_LOG_ERROR("audio: %s %s", path.c_str(), problem.c_str());
  } else if (SDL_RWops* inPack = packedFile(path);
             !(loaded = inPack ? Mix_LoadMUS_RW(inPack, 1) : Mix_LoadMUS(path.c_str()))) {
    REEF_LOG_ERROR("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
  }
  if (!loaded) {
    unplayable_.insert(file);
    return nullptr;
  }
  musicByPath_[file] = loaded;
  return loaded;
}

// Follows the same steps as music but decodes the whole sound into memory. The cache owns the
// result; callers must not free it.
Mix_Chunk* SdlMixerAudioEngine::chunk(const std::string& file) {
  if (auto cached = chunksByPath_.find(file); cached != chunksByPath_.end()) return cached->second;
  if (unplayable_.count(file)) return nullptr;
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  Mix_Chunk* loaded = nullptr;
  if (path.empty()) {
    REEF_LOG_ERROR("audio: cannot find %s", file.c_str());
  } else if (const std::string problem = audioFileProblem(path); !problem.empty()) {
    REEF_LOG_ERROR("audio: %s %s", path.c_str(), problem.c_str());
  } else if (SDL_RWops* inPack = packedFile(path);
             !(loaded = inPack ? Mix_LoadWAV_RW(inPack, 1) : Mix_LoadWAV(path.c_str()))) {
    REEF_LOG_ERROR("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
  }
  if (!loaded) {
    unplayable_.insert(file);
    return nullptr;
  }
  chunksByPath_[file] = loaded;
  return loaded;
}

// Resamples by linear interpolation and caches the copy. Wherever no copy can be made, it returns
// the original, so the effect still plays, at its normal pitch. The pitch must be positive, which
// playEffect ensures by clamping.
Mix_Chunk* SdlMixerAudioEngine::pitchedChunk(const std::string& file, Mix_Chunk* original, float pitch) {
  // Decoded chunks are in the device format, which we opened as 16-bit samples.
  if (SDL_AUDIO_BITSIZE(sampleFormat_) != 16 || outputChannels_ <= 0) return original;
  // Rounding to hundredths limits how many copies one file can have: 1.004 becomes 100 and uses
  // the original, while 1.496 and 1.5 both become 150 and share one copy.
  const auto key = std::make_pair(file, static_cast<int>(std::lround(pitch * 100)));
  if (key.second == 100) return original;
  if (auto cached = pitchedByKey_.find(key); cached != pitchedByKey_.end()) return cached->second;

  const float step = key.second / 100.0f;
  const auto* source = reinterpret_cast<const int16_t*>(original->abuf);
  const size_t sourceFrames = original->alen / (sizeof(int16_t) * outputChannels_);
  // A higher pitch means fewer frames: at step 1.5, 44100 source frames become 29400 and last two
  // thirds as long.
  const size_t frames = static_cast<size_t>(sourceFrames / step);
  // Interpolation reads two neighbouring frames, so a shorter sound cannot be resampled.
  if (sourceFrames < 2 || frames == 0) return original;
  const size_t bytes = frames * outputChannels_ * sizeof(int16_t);
  auto* samples = static_cast<int16_t*>(SDL_malloc(bytes));
  auto* resampled = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!samples || !resampled) {
    SDL_free(samples);
    SDL_free(resampled);
    return original;
  }
  for (size_t frame = 0; frame < frames; ++frame) {
    const float position = frame * step;
    // Capped at the second last frame so that first + 1 stays inside the source. With 100 frames
    // at step 0.25, output frame 399 is at position 99.75: first becomes 98 and the fraction is
    // cut from 1.75 to 1, which yields source frame 99.
    const size_t first = std::min(static_cast<size_t>(position), sourceFrames - 2);
    const float fraction = std::min(position - first, 1.0f);
    for (int channel = 0; channel < outputChannels_; ++channel) {
      const float a = source[first * outputChannels_ + channel];
      const float b = source[(first + 1) * outputChannels_ + channel];
      samples[frame * outputChannels_ + channel] = static_cast<int16_t>(std::lround(a + (b - a) * fraction));
    }
  }
  // Marks the sample buffer as owned by the chunk, so Mix_FreeChunk releases both. This is why
  // both blocks come from SDL_malloc.
  resampled->allocated = 1;
  resampled->abuf = reinterpret_cast<Uint8*>(samples);
  resampled->alen = static_cast<Uint32>(bytes);
  resampled->volume = original->volume;
  pitchedByKey_[key] = resampled;
  return resampled;
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& file) { music(file); }

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  Mix_Music* track = music(file);
  if (!track) {
    // Stops the previous track, so a failed change of music ends in silence, not in the wrong
    // tune.
    Mix_HaltMusic();
    return;
  }
  // A loop count of -1 repeats until halted; 0 plays the track once.
  if (Mix_PlayMusic(track, loop ? -1 : 0) != 0)
    REEF_LOG_ERROR("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
}

void SdlMixerAudioEngine::stopBackgroundMusic() { Mix_HaltMusic(); }

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlMixerAudioEngine::preloadEffect(const std::string& file) { chunk(file); }

// Takes any free channel and doubles the channel count while none is found: 32, 64, 128, then 256.
// At that limit it returns a negative number and the caller reports the failure.
int SdlMixerAudioEngine::startChannel(Mix_Chunk* sound, bool loop) {
  int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
  while (channel < 0 && static_cast<int>(channelHandles_.size()) < kMaxChannels) {
    // Every channel is busy: give the mixer more rather than drop the sound.
    const int count = Mix_AllocateChannels(static_cast<int>(channelHandles_.size()) * 2);
    // Keeps one handle slot per channel; the new channels start without a handle.
    channelHandles_.resize(count, kInvalidAudioHandle);
    channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
  }
  return channel;
}

// Returns the invalid handle when the file cannot be loaded or no channel is free. Pitch, pan and
// gain are clamped to their ranges, not rejected.
AudioHandle SdlMixerAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                            float gain) {
  Mix_Chunk* sound = chunk(file);
  if (!sound) return kInvalidAudioHandle;
  sound = pitchedChunk(file, sound, std::clamp(pitch, kMinPitch, kMaxPitch));
  const int channel = startChannel(sound, loop);
  if (channel < 0) {
    REEF_LOG_ERROR("audio: no free channel for %s: %s", file.c_str(), Mix_GetError());
    return kInvalidAudioHandle;
  }
  // Volume belongs to the channel and outlives the sound, so it is set for each play; otherwise a
  // reused channel would keep its last gain. A gain of 0.5 gives 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const float side = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives 128 and 255, pan -1
  // gives 255 and 0.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - side)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + side)));
  Mix_SetPanning(channel, left, right);

  const AudioHandle handle = nextHandle_++;
  if (nextHandle_ == kInvalidAudioHandle) nextHandle_ = 1;
  // Overwrites the handle of the sound that used this channel before, which from now on is not
  // found.
  channelHandles_[channel] = handle;
  return handle;
}

// The invalid handle is refused first because idle slots hold that same value, and a search would
// match one of them.
int SdlMixerAudioEngine::channelOf(AudioHandle handle) const {
  if (handle == kInvalidAudioHandle) return -1;
  const auto found = std::find(channelHandles_.begin(), channelHandles_.end(), handle);
  return found == channelHandles_.end() ? -1 : static_cast<int>(found - channelHandles_.begin());
}

void SdlMixerAudioEngine::stopEffect(AudioHandle handle) {
  const int channel = channelOf(handle);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelHandles_[channel] = kInvalidAudioHandle;
}

void SdlMixerAudioEngine::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelHandles_.begin(), channelHandles_.end(), kInvalidAudioHandle);
}

bool SdlMixerAudioEngine::isEffectPlaying(AudioHandle handle) const {
  const int channel = channelOf(handle);
  // A sound that ended by itself leaves its handle in the slot, so the mixer is asked as well. A
  // paused channel still counts as playing.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioEngine::pauseAll() {
  Mix_PauseMusic();
  Mix_Pause(-1);
}

// Pauses only what is audible now and remembers it, so that resumeOutput leaves alone whatever was
// paused already. Calls must alternate with resumeOutput: a second pause in a row would clear the
// list and find those channels already paused.
void SdlMixerAudioEngine::pauseOutput() {
  outputPausedChannels_.clear();
  const int channels = Mix_AllocateChannels(-1);
  for (int channel = 0; channel < channels; ++channel) {
    if (Mix_Playing(channel) && !Mix_Paused(channel)) {
      Mix_Pause(channel);
      outputPausedChannels_.push_back(channel);
    }
  }
  outputPausedMusic_ = Mix_PlayingMusic() && !Mix_PausedMusic();
  if (outputPausedMusic_) Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeOutput() {
  for (int channel : outputPausedChannels_) Mix_Resume(channel);
  outputPausedChannels_.clear();
  if (outputPausedMusic_) Mix_ResumeMusic();
  outputPausedMusic_ = false;
}

void SdlMixerAudioEngine::resumeAll() {
  Mix_ResumeMusic();
  Mix_Resume(-1);
}

void SdlMixerAudioEngine::haltChannelsPlaying(const Mix_Chunk* sound) {
  for (size_t channel = 0; channel < channelHandles_.size(); ++channel) {
    const int index = static_cast<int>(channel);
    // The playing test matters because the mixer keeps a channel's last chunk pointer after the
    // sound ends, and that chunk may have been freed.
    if (Mix_Playing(index) && Mix_GetChunk(index) == sound) {
      Mix_HaltChannel(index);
      channelHandles_[channel] = kInvalidAudioHandle;
    }
  }
}

// Frees the resampled copies as well as the original, halting their channels first. A music track
// cached under the same name stays loaded.
void SdlMixerAudioEngine::unloadEffect(const std::string& file) {
  for (auto it = pitchedByKey_.begin(); it != pitchedByKey_.end();) {
    if (it->first.first != file) {
      ++it;
      continue;
    }
    haltChannelsPlaying(it->second);
    Mix_FreeChunk(it->second);
    it = pitchedByKey_.erase(it);
  }
  if (auto found = chunksByPath_.find(file); found != chunksByPath_.end()) {
    haltChannelsPlaying(found->second);
    Mix_FreeChunk(found->second);
    chunksByPath_.erase(found);
  }
  // Gives a file that failed before another chance on its next use.
  unplayable_.erase(file);
}

void SdlMixerAudioEngine::unloadAll() {
  // Halting comes first, since the mixer must not read a chunk or track that is being freed.
  Mix_HaltMusic();
  stopAllEffects();
  for (auto& [key, sound] : pitchedByKey_) Mix_FreeChunk(sound);
  for (auto& [file, sound] : chunksByPath_) Mix_FreeChunk(sound);
  for (auto& [file, track] : musicByPath_) Mix_FreeMusic(track);
  pitchedByKey_.clear();
  chunksByPath_.clear();
  musicByPath_.clear();
  unplayable_.clear();
}

}  // namespace reef
