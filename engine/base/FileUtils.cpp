/*
 * Resolves asset names to full paths and reads whole files, from loose folders or from an asset
 * pack that stands in for the root folder. Reads first resolve the name with fullPathForFilename;
 * packedEntry then tells whether the result names bytes in the pack or a file on disk.
 * setResourceRoot chooses between folder and pack, and replacing the root drops the old pack
 * together with the bytes that in-place reads point to. The writing side creates folders and
 * reports a file as written only after it is synced and closed.
 */
#include "base/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/AssetPack.h"
#include "base/Log.h"

namespace fs = std::filesystem;

namespace reef {
namespace {

// The error_code overload does not throw; a missing or unreachable path simply counts as no file.
bool isRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// An empty folder leaves the name as it is, so with no resource root set, relative names refer to
// the working directory.
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

FileData& FileData::operator=(FileData&& other) noexcept {
  // Has to be worked out before the move, which empties other.owned_. Owned bytes are then viewed
  // through this object's vector, while a span into the pack is copied as it is.
  const bool ownsBytes = other.bytes_.data() == other.owned_.data();
  owned_ = std::move(other.owned_);
  bytes_ = ownsBytes ? std::span<const uint8_t>(owned_) : other.bytes_;
  other.bytes_ = {};
  return *this;
}

FileUtils& FileUtils::instance() {
  static FileUtils utils;
  return utils;
}

// Defined here because the unique_ptr member needs the complete AssetPack type, which the header
// only declares.
FileUtils::FileUtils() = default;
FileUtils::~FileUtils() = default;

// Made absolute so that a full path handed back in (loaders pass on what they
// resolved) is taken as it is, not put under the root a second time.
void FileUtils::setResourceRoot(const std::string& root) {
  std::error_code error;
  const fs::path absolute = root.empty() ? fs::path() : fs::absolute(root, error);
  resourceRoot_ = error ? root : absolute.lexically_normal().string();
  // packedEntry expects a slash right after the root, so a trailing one is removed; the root "/"
  // itself is kept.
  if (resourceRoot_.size() > 1 && resourceRoot_.back() == '/') resourceRoot_.pop_back();
  pack_.reset();
  rootUsable_ = true;
  if (resourceRoot_.empty() || !isRegularFile(resourceRoot_)) return;
  std::string reason;
  pack_ = AssetPack::open(resourceRoot_, &reason);
  if (!pack_) {
    rootUsable_ = false;
    REEF_LOG_FILE_ERROR(resourceRoot_, "asset pack %s is broken: %s", resourceRoot_.c_str(), reason.c_str());
  }
}

std::span<const uint8_t> FileUtils::packedEntry(const std::string& fullPath) const {
  // The length test guarantees at least one character after the slash and keeps the index in
  // range. With the root "/x/a.zip", the path "/x/a.zip/res/b" gives "res/b", while
  // "/x/a.zipper/b" is turned down because a 'p' stands where the slash should be.
  if (!pack_ || fullPath.size() <= resourceRoot_.size() + 1 ||
      fullPath.compare(0, resourceRoot_.size(), resourceRoot_) != 0 || fullPath[resourceRoot_.size()] != '/')
    return {};
  const std::string_view inside = std::string_view(fullPath).substr(resourceRoot_.size() + 1);
  // Entry names are normal; a name with "." or ".." parts is made so first.
  if (inside.find("./") == std::string_view::npos && inside.find("//") == std::string_view::npos &&
      inside.back() != '.')
    return pack_->find(inside);
  // "res/x/../a.png" becomes "res/a.png". A path that climbs out of the pack keeps its leading
  // ".." and finds nothing, as the pack refuses such entry names.
  return pack_->find(fs::path(inside).lexically_normal().generic_string());
}

bool FileUtils::isResourceFolder(const std::string& name) const {
  // The name goes to the pack unchanged, so it must be normal and have no trailing slash: "res",
  // not "res/".
  if (pack_) return pack_->hasFolder(name);
  std::error_code error;
  return rootUsable_ && fs::is_directory(joinPath(resourceRoot_, name), error);
}

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  // Outside the pack (a saved picture, an overlay folder) paths are plain files.
  const auto found = [this](const std::string& path) {
    return packedEntry(path).data() != nullptr || isRegularFile(path);
  };
  // An absolute name is taken as it is or not at all; search paths are not tried for it.
  if (isAbsolutePath(name)) return found(name) ? name : std::string();
  for (const std::string& searchPath : searchPaths_) {
    // With the root "/g" and the search path "res", "logo.csb" is tried as "/g/res/logo.csb" and,
    // after all search paths, as "/g/logo.csb". The first hit wins, so earlier search paths
    // override later ones.
    const std::string folder = isAbsolutePath(searchPath) ? searchPath : joinPath(resourceRoot_, searchPath);
    const std::string candidate = joinPath(folder, name);
    if (found(candidate)) return candidate;
  }
  const std::string underRoot = joinPath(resourceRoot_, name);
  if (found(underRoot)) return underRoot;
  return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<FileData> FileUtils::readInPlace(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  if (const std::span<const uint8_t> entry = packedEntry(path); entry.data()) return FileData(entry);
  auto bytes = readBytes(path);
  if (!bytes) return std::nullopt;
  return FileData(std::move(*bytes));
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  if (const std::span<const uint8_t> entry = packedEntry(path); entry.data())
    return std::vector<uint8_t>(entry.begin(), entry.end());
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The stream was opened at its end, so its position is the file size; -1 means the position
  // could not be read.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // A short read gives none rather than partly filled bytes, while an empty file gives an empty
  // vector.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
  auto bytes = readBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::writablePath() const {
  std::string folder = writablePath_;
  if (folder.empty()) {
    // A variable that is set but empty counts as unset, so folder is never empty when back() is
    // called below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      folder = joinPath(xdg, "lagoona");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      folder = joinPath(home, ".local/share/lagoona");
    } else {
      folder = "lagoona-data";
    }
  }
  if (folder.back() != '/') folder += '/';
  // A failure is only logged and the path is returned anyway, so callers find out when their own
  // write fails.
  if (!createDirectories(folder)) REEF_LOG_ERROR("cannot create the writable folder %s", folder.c_str());
  return folder;
}

void FileUtils::setWritablePath(const std::string& folder) { writablePath_ = folder; }

bool FileUtils::writeSyncedFile(const std::string& path, const void* data, size_t size, std::string* error) {
  // O_TRUNC empties an existing file at once, and a later failure removes it, so the path should
  // be a temporary name and not the only good copy.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const char* failedStep = nullptr;
  int failure = 0;
  // Saves errno right away, because the close and unlink that follow may overwrite it.
  const auto fail = [&](const char* step) {
    failedStep = step;
    failure = errno;
  };
  const auto* bytes = static_cast<const char*>(data);
  // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts at
  // 4096 with 5904 left. An interrupted call is repeated.
  for (size_t written = 0; written < size && !failedStep;) {
    const ssize_t count = ::write(fd, bytes + written, size - written);
    if (count >= 0) {
      written += static_cast<size_t>(count);
    } else if (errno != EINTR) {
      fail("write");
    }
  }
  if (!failedStep && ::fsync(fd) != 0) fail("fsync");
  // Runs after a failed step too, so the descriptor is released; the earlier failure stays the one
  // reported.
  if (::close(fd) != 0 && !failedStep) fail("close");
  if (failedStep) {
    *error = std::string(failedStep) + " of " + path + " failed: " + std::strerror(failure);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool FileUtils::createDirectories(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // Asks for the folder itself, since create_directories also returns false when the folder was
  // there already.
  return fs::is_directory(folder, error);
}

}  // namespace reef
