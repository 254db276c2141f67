/*
 * Turns a zip archive held in memory into a table from entry name to a view of that entry's bytes,
 * so a lookup is one hash probe and copies nothing. The bytes come from a private file mapping or
 * from a caller's buffer; both routes end in readDirectory, which fills the entry and folder
 * tables once and refuses the archive at the first fault. After that the tables are only read. The
 * views point into the archive itself, so they must not be used once its bytes are gone.
 */
#include "base/AssetPack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace reef {
namespace {

// Signatures as read32 yields them; on disk the lowest byte comes first, so 0x04034b50 is stored
// as 50 4b 03 04.
constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr uint32_t kDirectoryEntrySignature = 0x02014b50;
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kEncryptedFlag = 1;
// An APK keeps the asset tree under this folder; names are looked up without it.
constexpr std::string_view kApkAssetsPrefix = "assets/";
// The asset tree's folder in a pack without that prefix.
constexpr std::string_view kResourceFolder = "res/";

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Zip fields are little-endian and may start at any address, so they are assembled byte by byte.
// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// not fit an int.
uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// A relative name without empty, "." or ".." parts: what a lookup can ask for.
bool isCleanName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  // The last part ends at size(), which moves start to size() + 1 and ends the loop. "res/a" gives
  // the parts 0 to 3 and 4 to 5, then start is 6 and the loop stops; "a//b" fails on its empty
  // middle part.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::unique_ptr<AssetPack> AssetPack::open(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot open it: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<size_t>(info.st_size);
  // Checked before mapping, since mmap refuses a length of zero and readDirectory needs at least
  // one whole end record.
  if (size < kEndOfDirectorySize) {
    ::close(fd);
    *error = "truncated: too short for a zip archive";
    return nullptr;
  }
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the map keeps the file
  if (map == MAP_FAILED) {
    *error = std::string("cannot map it: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<AssetPack> pack(new AssetPack());
  pack->data_ = static_cast<const uint8_t*>(map);
  pack->size_ = size;
  // Set before readDirectory runs, so that when it fails the destructor of the dropped pack
  // releases the mapping.
  pack->mapped_ = true;
  if (!pack->readDirectory(error)) return nullptr;
  return pack;
}

// mapped_ stays false here, so the destructor leaves the caller's buffer alone.
std::unique_ptr<AssetPack> AssetPack::parse(const uint8_t* data, size_t size, std::string* error) {
  std::unique_ptr<AssetPack> pack(new AssetPack());
  pack->data_ = data;
  pack->size_ = size;
  if (!pack->readDirectory(error)) return nullptr;
  return pack;
}

AssetPack::~AssetPack() {
  if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

bool AssetPack::readDirectory(std::string* error) {
  const auto fail = [error](const std::string& reason) {
    *error = reason;
    return false;
  };
  if (!data_ || size_ < kEndOfDirectorySize) return fail("truncated: too short for a zip archive");
  // The end record sits in the last 22 bytes plus an optional comment.
  size_t end = size_ - kEndOfDirectorySize;
  // The lowest offset the end record can have, clamped to 0 for small archives. For 100000 bytes
  // it is 100000 - 22 - 65535 = 34443.
  const size_t lowest =
      size_ - kEndOfDirectorySize > kMaxCommentSize ? size_ - kEndOfDirectorySize - kMaxCommentSize : 0;
  // Searches backwards. The signature alone could also turn up inside a comment, so the record's
  // comment length must reach exactly to the end of the archive: with 1000 bytes and a 10-byte
  // comment, only offset 968 fits.
  while (read32(data_ + end) != kEndOfDirectorySignature ||
         end + kEndOfDirectorySize + read16(data_ + end + 20) != size_) {
    if (end == lowest) return fail("no end of central directory (not a zip archive, or truncated)");
    --end;
  }
  const uint8_t* record = data_ + end;
  if (read16(record + 4) != 0 || read16(record + 6) != 0 || read16(record + 8) != read16(record + 10))
    return fail("multi-disk archives are not supported");
  const size_t count = read16(record + 10);
  const size_t directorySize = read32(record + 12);
  const size_t directoryOffset = read32(record + 16);
  if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
    return fail("zip64 archives are not supported");
  // The offset is tested first, so the subtraction cannot wrap. The directory has to end at or
  // before the end record.
  if (directoryOffset > end || directorySize > end - directoryOffset)
    return fail("truncated: the central directory lies outside the file");

  size_t at = directoryOffset;
  const size_t directoryEnd = directoryOffset + directorySize;
  entries_.reserve(count);
  for (size_t index = 0; index < count; ++index) {
    const std::string where = "entry " + std::to_string(index + 1) + " of " + std::to_string(count);
    // at never passes directoryEnd, because each full header size is checked before at moves on;
    // the subtraction therefore stays in range.
    if (directoryEnd - at < kDirectoryEntrySize || read32(data_ + at) != kDirectoryEntrySignature)
      return fail("truncated central directory at " + where);
    const uint8_t* header = data_ + at;
    const uint16_t flags = read16(header + 8);
    const uint16_t method = read16(header + 10);
    const size_t compressedSize = read32(header + 20);
    const size_t size = read32(header + 24);
    const size_t nameLength = read16(header + 28);
    const size_t extraLength = read16(header + 30);
    const size_t commentLength = read16(header + 32);
    const size_t localOffset = read32(header + 42);
    const size_t headerSize = kDirectoryEntrySize + nameLength + extraLength + commentLength;
    if (directoryEnd - at < headerSize) return fail("truncated central directory at " + where);
    std::string name(reinterpret_cast<const char*>(header + kDirectoryEntrySize), nameLength);
    // Advanced before the skips below, so that a folder or a left-out file still leads to the next
    // header.
    at += headerSize;
    if (flags & kEncryptedFlag) return fail(name + " is encrypted");
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    const bool apkAsset = name.compare(0, kApkAssetsPrefix.size(), kApkAssetsPrefix) == 0;
    // In-place reading needs method 0 and equal sizes, since the span covers the raw bytes with
    // nothing unpacked.
    if (method != kStored || compressedSize != size) {
      // An APK's own compressed files (classes.dex, resources.arsc) are no assets.
      if (!apkAsset && name.compare(0, kResourceFolder.size(), kResourceFolder) != 0) continue;
      return fail(name + " is compressed (only stored entries can be read in place)");
    }
    if (apkAsset) name.erase(0, kApkAssetsPrefix.size());
    if (!isCleanName(name)) return fail("bad entry name \"" + name + "\"");

    // Entry data has to lie before the central directory, so directoryOffset, not the archive
    // size, is the limit for the header and for the data after it.
    if (localOffset > directoryOffset || directoryOffset - localOffset < kLocalHeaderSize ||
        read32(data_ + localOffset) != kLocalHeaderSignature)
      return fail("the local header of " + name + " is missing or outside the file");
    // The name and extra lengths are taken from the local header, as its extra field may differ in
    // length from the directory's copy. A header at 0 with a 16-byte name and 4 extra bytes puts
    // the data at 30 + 16 + 4 = 50.
    const size_t dataOffset =
        localOffset + kLocalHeaderSize + read16(data_ + localOffset + 26) + read16(data_ + localOffset + 28);
    if (dataOffset > directoryOffset || size > directoryOffset - dataOffset)
      return fail("truncated: the data of " + name + " runs past the file");
    // Names are compared after the prefix is gone, so "assets/res/a.png" and "res/a.png" in one
    // archive count as duplicates.
    if (!entries_.emplace(name, std::span<const uint8_t>(data_ + dataOffset, size)).second)
      return fail("the entry " + name + " is there twice");
    // Records each parent folder without a trailing slash: "res/logo/a.png" adds "res" and
    // "res/logo". Folders are known only through the files in them, as folder entries were
    // skipped.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      folders_.insert(name.substr(0, slash));
  }
  return true;
}

// An entry of zero bytes still has a non-null data(), since its span points into the archive.
// Callers must therefore test data(), not size(), to tell an empty file from a missing one.
std::span<const uint8_t> AssetPack::find(std::string_view name) const {
  const auto it = entries_.find(std::string(name));
  return it == entries_.end() ? std::span<const uint8_t>() : it->second;
}

bool AssetPack::hasFolder(std::string_view name) const { return folders_.count(std::string(name)) > 0; }

}  // namespace reef

namespace reef {

std::vector<std::string> AssetPack::entryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.first);
  return names;
}

}  // namespace reef
