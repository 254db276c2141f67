/*
 * Installs or removes the audio engine together with the dump section that reads from it.
 */
#include "audio/AudioBackends.h"

#include "audio/RecordingAudioEngine.h"
#include "audio/SdlMixerAudioEngine.h"
#include "automation/AutomationDriver.h"

namespace reef {

void installAudioBackend(bool headless) {
  std::unique_ptr<AudioEngine> engine;
  if (!headless) engine = SdlMixerAudioEngine::create();
  // Reached for headless runs and also when create returned nothing.
  if (!engine) {
    auto recording = std::make_unique<RecordingAudioEngine>();
    RecordingAudioEngine* calls = recording.get();
    AutomationDriver::setDumpSection("sounds", [calls] { return calls->callsJson(); });
    engine = std::move(recording);
  }
  AudioEngine::install(std::move(engine));
}

void uninstallAudioBackend() {
  // Goes first, because the section's callback holds a raw pointer to the engine destroyed next.
  AutomationDriver::setDumpSection("sounds", nullptr);
  AudioEngine::install(nullptr);
}

}  // namespace reef
