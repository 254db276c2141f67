/*
 * Inputs become real files under one folder per process, and a silent rejection becomes an abort.
 * A target calls startInput first, writes its file, runs the loader, then calls requireErrorLine,
 * which sees just the lines logged since. Files stay between inputs until overwritten, cleared or
 * removed at exit.
 */
#include "FuzzInput.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/Log.h"

namespace reef::fuzz {
namespace {

void removeScratchFolder() {
  // The error_code overload reports failure without throwing, since an exception leaving an exit
  // handler would terminate the process.
  std::error_code error;
  std::filesystem::remove_all(scratchFolder(), error);
}

}  // namespace

const std::string& scratchFolder() {
  // Never destroyed: the exit handler that removes the folder still needs its name.
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lagoona-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    auto* name = new std::string(pattern + "/");
    std::atexit(removeScratchFolder);
    return name;
  }();
  return *folder;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  return writeScratchFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string writeScratchFile(const std::string& name, std::string_view contents) {
  const std::filesystem::path path = scratchFolder() + name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A failed open also leaves the stream in a failed state, so this test covers it too.
  if (!out) {
    std::fprintf(stderr, "cannot write the fuzz input to %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

void clearScratchFolder() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

void requireErrorLine(bool rejected, const char* what) {
  if (!rejected || !errorLines().empty()) return;
  std::fprintf(stderr, "%s was refused without an error line\n", what);
  std::abort();
}

void startInput() { clearErrorLines(); }

}  // namespace reef::fuzz
