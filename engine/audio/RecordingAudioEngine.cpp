/*
 * Keeps a log of audio calls beside a small model of what would be playing, and makes no sound.
 * Plays and preloads ask isPlayable, which remembers its verdict per file name; only a playable
 * file becomes the current music or gets a live effect handle. Log and model are independent: a
 * failed play is still logged, and unloadAll empties the model but leaves the log alone.
 */
#include "audio/RecordingAudioEngine.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <fstream>

#include "audio/AudioFileCheck.h"
#include "base/FileUtils.h"
#include "base/Log.h"

namespace reef {
namespace {

AudioCall makeCall(const char* operation, const std::string& file = {},
                   AudioHandle handle = kInvalidAudioHandle) {
  AudioCall call;
  call.operation = operation;
  call.file = file;
  call.handle = handle;
  return call;
}

}  // namespace

// Both verdicts are cached under the name the caller used, so a bad file logs its error once,
// until unloadEffect or unloadAll drops the entry and the next use checks the disk again.
bool RecordingAudioEngine::isPlayable(const std::string& file) {
  if (auto known = playableByFile_.find(file); known != playableByFile_.end()) return known->second;
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  bool playable = false;
  if (path.empty()) {
    REEF_LOG_ERROR("audio: cannot find %s", file.c_str());
  } else if (const std::string problem = audioFileProblem(path); !problem.empty()) {
    REEF_LOG_ERROR("audio: %s %s", path.c_str(), problem.c_str());
  } else {
    playable = true;
  }
  playableByFile_[file] = playable;
  return playable;
}

void RecordingAudioEngine::record(const char* operation, const std::string& file, AudioHandle handle) {
  record(makeCall(operation, file, handle));
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& file) {
  record("preloadMusic", file);
  isPlayable(file);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  AudioCall call = makeCall("playMusic", file);
  call.loop = loop;
  record(std::move(call));
  // Cleared before the check, so a track that cannot play also ends the previous one instead of
  // leaving it as the current music.
  currentMusic_.clear();
  if (!isPlayable(file)) return;
  currentMusic_ = file;
  musicLoops_ = loop;
}

void RecordingAudioEngine::stopBackgroundMusic() {
  record("stopMusic");
  currentMusic_.clear();
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
  record("preloadEffect", file);
  isPlayable(file);
}

AudioHandle RecordingAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                             float gain) {
  AudioHandle handle = kInvalidAudioHandle;
  if (isPlayable(file)) {
    handle = nextHandle_++;
    // When the counter comes round to the invalid value it restarts at 1, so a successful play
    // cannot return the failure handle.
    if (nextHandle_ == kInvalidAudioHandle) nextHandle_ = 1;
    effects_[handle] = {file, loop};
  }
  // Logged only now because the entry carries the handle; a failed play is logged with the invalid
  // one.
  AudioCall call = makeCall("playEffect", file, handle);
  call.loop = loop;
  call.pitch = pitch;
  call.pan = pan;
  call.gain = gain;
  record(std::move(call));
  return handle;
}

// An unknown or already stopped handle is still logged; erasing a missing key does nothing.
void RecordingAudioEngine::stopEffect(AudioHandle handle) {
  record("stopEffect", {}, handle);
  effects_.erase(handle);
}

void RecordingAudioEngine::stopAllEffects() {
  record("stopAllEffects");
  effects_.clear();
}

void RecordingAudioEngine::pauseAll() {
  record("pauseAll");
  // Only the flag changes: paused music and effects still count as playing.
  paused_ = true;
}

void RecordingAudioEngine::resumeAll() {
  record("resumeAll");
  paused_ = false;
}

void RecordingAudioEngine::unloadEffect(const std::string& file) {
  record("unloadEffect", file);
  std::erase_if(effects_, [&](const auto& entry) { return entry.second.file == file; });
  playableByFile_.erase(file);
}

// The pause flag and the handle counter survive, so a handle from before the unload does not match
// the next effect started.
void RecordingAudioEngine::unloadAll() {
  record("unloadAll");
  effects_.clear();
  currentMusic_.clear();
  playableByFile_.clear();
}

std::string RecordingAudioEngine::callsJson() const {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartArray();
  for (const AudioCall& call : calls_) {
    const bool plays = call.operation == "playMusic" || call.operation == "playEffect";
    writer.StartObject();
    writer.Key("op");
    writer.String(call.operation.c_str());
    if (!call.file.empty()) {
      writer.Key("file");
      writer.String(call.file.c_str());
    }
    if (plays) {
      writer.Key("loop");
      writer.Bool(call.loop);
    }
    // A playEffect entry whose handle is the invalid one marks a play that failed.
    if (call.operation == "playEffect" || call.operation == "stopEffect") {
      writer.Key("handle");
      writer.Uint(call.handle);
    }
    if (call.operation == "playEffect") {
      writer.Key("pitch");
      writer.Double(call.pitch);
      writer.Key("pan");
      writer.Double(call.pan);
      writer.Key("gain");
      writer.Double(call.gain);
    }
    writer.EndObject();
  }
  writer.EndArray();
  return buffer.GetString();
}

}  // namespace reef
