// What the fuzz targets share: a private scratch folder for inputs that a
// loader only takes as files, and the check that a rejected input was
// reported.
//
//   const std::string path = reef::fuzz::writeScratchFile("in.plist", data, size);
//   auto config = ParticleEmitterConfig::loadFromFile(path);
//   reef::fuzz::requireErrorLine(!config, "a rejected particle file");
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reef::fuzz {

// This process's own folder (parallel fuzzing jobs do not share it), created
// on first use and removed at exit; ends with '/'.
const std::string& scratchFolder();

// Writes the bytes to scratchFolder() + name, creating folders; the full path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);
std::string writeScratchFile(const std::string& name, std::string_view contents);

// Removes everything in the scratch folder.
void clearScratchFolder();

// Every refused input must leave an error line that says why: aborts (a
// finding) when `rejected` holds and nothing was logged since the last
// startInput().
void requireErrorLine(bool rejected, const char* what);

// Forgets the error lines kept so far; called at the start of every input.
void startInput();

}  // namespace reef::fuzz
