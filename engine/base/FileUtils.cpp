/*
 * Resolves asset names to full paths, reads whole files into memory, and writes files that must
 * reach the disk. Reads share one path: readText wraps readBytes, which asks fullPathForFilename,
 * as isFileExist does, so a name resolves the same way in each. Results depend on the resource
 * root and search paths held at the time of the call; nothing is cached. Missing files come back
 * as an empty or absent value.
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

#include "base/Log.h"

namespace fs = std::filesystem;

namespace reef {
namespace {

// The error_code overload makes a failed lookup return false instead of throwing. A directory also
// gives false.
bool isRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// An empty folder leaves the name unchanged, so without a resource root it stays relative to the
// working directory.
std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils utils;
  return utils;
}

// Made absolute so that a full path handed back in (loaders pass on what they
// resolved) is taken as it is, not put under the root a second time.
void FileUtils::setResourceRoot(const std::string& root) {
  std::error_code error;
  const fs::path absolute = root.empty() ? fs::path() : fs::absolute(root, error);
  // Normalising works on the text alone: "/a/b/../c/" becomes "/a/c/", and the next line drops the
  // final slash. The size check there keeps a root of "/" intact.
  resourceRoot_ = error ? root : absolute.lexically_normal().string();
  if (resourceRoot_.size() > 1 && resourceRoot_.back() == '/') resourceRoot_.pop_back();
}

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
  // The first match wins, so an earlier search path shadows later ones. With root "/g" and search
  // path "res", "logo.csb" is tried as "/g/res/logo.csb", then as "/g/logo.csb".
  for (const std::string& searchPath : searchPaths_) {
    const std::string folder = isAbsolutePath(searchPath) ? searchPath : joinPath(resourceRoot_, searchPath);
    const std::string candidate = joinPath(folder, name);
    if (isRegularFile(candidate)) return candidate;
  }
  const std::string underRoot = joinPath(resourceRoot_, name);
  if (isRegularFile(underRoot)) return underRoot;
  return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  // Opening at the end lets tellg report the size, so the buffer is allocated once.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file skips the read and yields an empty vector, which callers can tell from a
  // failure. A short read counts as failure.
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
    // A variable that is set but empty is treated as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
      folder = joinPath(xdg, "lagoona");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      folder = joinPath(home, ".local/share/lagoona");
    } else {
      folder = "lagoona-data";
    }
  }
  // The fallbacks above leave the folder non-empty, which back() requires.
  if (folder.back() != '/') folder += '/';
  if (!createDirectories(folder)) REEF_LOG_ERROR("cannot create the writable folder %s", folder.c_str());
  return folder;
}

void FileUtils::setWritablePath(const std::string& folder) { writablePath_ = folder; }

bool FileUtils::writeSyncedFile(const std::string& path, const void* data, size_t size, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const char* failedStep = nullptr;
  int failure = 0;
  // Saves errno at once, because the later close and unlink can overwrite it before the message is
  // built.
  const auto fail = [&](const char* step) {
    failedStep = step;
    failure = errno;
  };
  const auto* bytes = static_cast<const char*>(data);
  // write may accept only part of the data: if 4 of 10 bytes go out, the next round sends 6 from
  // offset 4. An interrupted call (EINTR) is simply retried.
  for (size_t written = 0; written < size && !failedStep;) {
    const ssize_t count = ::write(fd, bytes + written, size - written);
    if (count >= 0) {
      written += static_cast<size_t>(count);
    } else if (errno != EINTR) {
      fail("write");
    }
  }
  if (!failedStep && ::fsync(fd) != 0) fail("fsync");
  // Runs even after a failure so that the descriptor is not leaked, but an earlier failure stays
  // the one reported.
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
  // create_directories returns false for a folder that already exists, so success is judged by
  // whether the folder is there now.
  return fs::is_directory(folder, error);
}

}  // namespace reef
