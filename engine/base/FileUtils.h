// File utilities: search paths, full-path resolution, whole-file reads and
// the writable folder of the user.
//
// A relative name is looked up in every search path in order, then as given;
// the game appends "res" so that layouts are named without a folder
// ("logo.csb") while other assets carry their path ("res/logo/loading.json").
// Search paths themselves are resolved against the resource root (the folder
// that holds "res").
//
// The root may be an asset pack instead (a zip of stored entries, see
// AssetPack): its path then stands for the folder, so full paths look like
// "/x/assets.zip/res/logo/a.png", the same rules apply, and reads come from
// the one memory map in place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace reef {

class AssetPack;

// A whole file's bytes: in place inside the asset pack's map, or read into
// memory of its own. Valid while the resource root stays as it is.
class FileData {
 public:
  FileData() = default;
  explicit FileData(std::span<const uint8_t> inPlace) : bytes_(inPlace) {}
  explicit FileData(std::vector<uint8_t> owned) : owned_(std::move(owned)), bytes_(owned_) {}
  FileData(FileData&& other) noexcept { *this = std::move(other); }
  FileData& operator=(FileData&& other) noexcept;
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  // True for bytes inside the pack's map (they outlive this object).
  bool isInPlace() const { return bytes_.data() != owned_.data(); }

 private:
  std::vector<uint8_t> owned_;
  std::span<const uint8_t> bytes_;
};

class FileUtils {
 public:
  static FileUtils& instance();
  FileUtils();
  ~FileUtils();

  // A folder, or an asset pack (a regular file): a pack that cannot be read
  // logs one error line naming the file and the fault, and leaves no files.
  void setResourceRoot(const std::string& root);
  const std::string& resourceRoot() const { return resourceRoot_; }
  // False after a broken asset pack was given as the root.
  bool isResourceRootUsable() const { return rootUsable_; }
  bool isPackedRoot() const { return pack_ != nullptr; }

  void addSearchPath(const std::string& path);
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // The full path of an existing file, or an empty text when none is found.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // A folder under the resource root ("res"), loose or in the pack.
  bool isResourceFolder(const std::string& name) const;

  // Whole-file reads; none when the file is missing or unreadable.
  std::optional<std::string> readText(const std::string& name) const;
  std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;
  // The same without a copy for a packed file.
  std::optional<FileData> readInPlace(const std::string& name) const;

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
  // The pack's entry a full path names, or an empty span.
  std::span<const uint8_t> packedEntry(const std::string& fullPath) const;

  std::string resourceRoot_;
  std::unique_ptr<AssetPack> pack_;
  bool rootUsable_ = true;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace reef
