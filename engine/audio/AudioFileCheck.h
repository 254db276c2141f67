// What is wrong with a sound file before any decoder sees it: not a known
// audio format, or an Ogg stream cut short (its pages do not run to the end
// of the file, or the last one does not end the stream). Decoders play a
// cut file up to the cut without a word; this says so in one line.
#pragma once

#include <string>

namespace reef {

// Empty when the file at `path` looks whole; else the fault in words.
std::string audioFileProblem(const std::string& path);

}  // namespace reef
