/*
 * Judges a sound file by its bytes: Ogg data is walked page by page to its end, while the other
 * known formats pass on their opening signature alone. An empty string means no fault was found.
 */
#include "audio/AudioFileCheck.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "base/FileUtils.h"

namespace reef {
namespace {

constexpr size_t kOggHeader = 27;
constexpr uint8_t kEndOfStream = 0x04;

// Walks the Ogg pages: each is a 27-byte header, a segment table and the
// segments it lists.
std::string oggProblem(std::span<const uint8_t> bytes) {
  size_t at = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (bytes.size() - at < kOggHeader || std::memcmp(&bytes[at], "OggS", 4) != 0)
      return "is cut short or damaged (an Ogg page breaks off at byte " + std::to_string(at) + ")";
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at - kOggHeader < segments) return "is cut short (in an Ogg page header)";
    size_t length = kOggHeader + segments;
    // Each table entry is one segment's size in bytes: a table of two entries, 255 and 10, gives a
    // page of 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) length += bytes[at + kOggHeader + i];
    if (bytes.size() - at < length) return "is cut short (the last Ogg page breaks off)";
    // Overwritten on each page, so the last one decides.
    ended = (bytes[at + 5] & kEndOfStream) != 0;
    at += length;
  }
  return ended ? std::string() : "is cut short (the Ogg stream has no last page)";
}

}  // namespace

std::string audioFileProblem(const std::string& path) {
  // Loose or inside the asset pack, read in place.
  const std::optional<FileData> file = FileUtils::instance().readInPlace(path);
  if (!file) return "cannot be read";
  const std::span<const uint8_t> bytes(file->data(), file->size());
  const auto startsWith = [&](const char* magic, size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
  };
  if (startsWith("OggS", 4)) return oggProblem(bytes);
  // An MPEG frame with no ID3 tag before it starts with eleven set bits, so FF FB passes.
  const bool mpegFrame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
  if (startsWith("RIFF", 4) || startsWith("fLaC", 4) || startsWith("ID3", 3) || mpegFrame) return {};
  return "is not an audio file";
}

}  // namespace reef
