/*
 * Keeps the installed engine in a function-local static, filled on demand, and forwards only real
 * changes of the output pause to the backend.
 */
#include "audio/AudioEngine.h"

#include "audio/RecordingAudioEngine.h"

namespace reef {
namespace {

std::unique_ptr<AudioEngine>& installed() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
  auto& engine = installed();
  if (!engine) engine = std::make_unique<RecordingAudioEngine>();
  return *engine;
}

void AudioEngine::setOutputPaused(bool paused) {
  if (paused == outputPaused_) return;
  outputPaused_ = paused;
  if (paused) {
    pauseOutput();
  } else {
    resumeOutput();
  }
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
  // Runs the old engine's destructor before the slot takes the new one.
  installed().reset();
  installed() = std::move(engine);
}

}  // namespace reef
