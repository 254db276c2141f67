// File utilities: search paths, full-path resolution, whole-file reads and
// the writable folder of the user.
//
// A relative name is looked up in every search path in order, then as given;
// the game appends "res" so that layouts are named without a folder
// ("logo.csb") while other assets carry their path ("res/logo/loading.json").
// Search paths themselves are resolved against the resource root (the folder
// that holds "res").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reef {

class FileUtils {
 public:
  static FileUtils& instance();

  void setResourceRoot(const std::string& root);
  const std::string& resourceRoot() const { return resourceRoot_; }

  void addSearchPath(const std::string& path);
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // The full path of an existing file, or an empty text when none is found.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // Whole-file reads; none when the file is missing or unreadable.
  std::optional<std::string> readText(const std::string& name) const;
  std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;

  // The per-user folder for saves and pictures, ending with '/'; created on
  // first use. Defaults to $XDG_DATA_HOME/lagoona (or ~/.local/share/lagoona).
  std::string writablePath() const;
  void setWritablePath(const std::string& folder);

  static bool createDirectories(const std::string& folder);
  // Creates `path` (replacing what is there), writes the bytes, syncs them to
  // the disk and closes it: the first half of every atomic save, whose caller
  // then moves the file into place. On failure the file is removed and
  // `error` names the failed step.
  static bool writeSyncedFile(const std::string& path, const void* data, size_t size, std::string* error);
  static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

 private:
  std::string resourceRoot_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace reef
