// Picks the audio backend for a run of the game.
//
// Headless runs use the RecordingAudioEngine, whose calls become the
// automation dump's "sounds"; windowed runs play through SDL2_mixer, and fall
// back to the recording backend (after one error line) when no audio device
// opens. The platform runner calls installAudioBackend at start-up and
// uninstallAudioBackend before it shuts SDL down.
#pragma once

namespace reef {

void installAudioBackend(bool headless);
void uninstallAudioBackend();

}  // namespace reef
