/*
 * Holds pictures as premultiplied RGBA, decodes PNG and JPEG into that form and writes it back
 * out, using the stb libraries. Files and memory blocks both end in decode, which checks the raw
 * bytes and then the header's size before it lets pixels be decoded, and premultiplies last.
 * Saving and encoding go the other way: PNG gets straight colours again, while JPEG just loses its
 * alpha. Failures there are logged, and show as false or an empty vector.
 */
#include "render/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace reef {

namespace {

// No GLES device takes a texture wider than this, and a picture of more
// pixels than a 4096 x 4096 one is not ours: a few corrupt header bytes must
// not make the decoder ask for gigabytes.
constexpr int kMaxSide = 16384;
// The limit itself passes: 16384 x 1024 is exactly this many pixels, 64 MiB as RGBA.
constexpr long long kMaxPixels = 4096LL * 4096;

// A dot counts only after the last slash: "a/B.PNG" gives ".png", while "v1.2/shot" gives an empty
// string.
std::string lowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Opaque
// pixels would not change and are skipped.
void premultiply(std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
  }
}

// Undoes premultiply up to rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, not the 200
// it may have come from. Alpha 0 is skipped because it would divide by zero, and the cap at 255
// catches a channel larger than its alpha, such as 130 at 128, which would give 259.
std::vector<uint8_t> unpremultiplied(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> straight(pixels);
  for (size_t i = 0; i + 3 < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    if (a == 255 || a == 0) continue;
    for (int c = 0; c < 3; ++c) {
      straight[i + c] = static_cast<uint8_t>(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
  }
  return straight;
}

// The colours stay premultiplied, so translucent pixels come out as if laid over black.
std::vector<uint8_t> withoutAlpha(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> rgb(pixels.size() / 4 * 3);
  for (size_t i = 0, j = 0; i + 3 < pixels.size(); i += 4, j += 3) std::memcpy(&rgb[j], &pixels[i], 3);
  return rgb;
}

constexpr int kJpegQuality = 92;

// The system's stb_image (2.27) writes past its Huffman tables when a JPEG
// "define Huffman table" segment counts more than 256 codes (later releases
// refuse it). Every FF C4 byte pair is read the way the decoder would read
// such a segment, so no table it could build is missed.
bool jpegHuffmanTablesFit(const uint8_t* data, size_t size) {
  // The decoder takes any run of FF bytes before the start-of-image marker.
  size_t start = 0;
  while (start < size && data[start] == 0xFF) ++start;
  // Data that does not open like a JPEG passes, since this check has nothing to say about it.
  if (start == 0 || start == size || data[start] != 0xD8) return true;
  const auto byteAt = [&](size_t at) -> unsigned {
    return at < size ? data[at] : 0;
  };  // 0 past the end, as stb
  for (size_t marker = start + 1; marker + 1 < size; ++marker) {
    if (data[marker] != 0xFF || data[marker + 1] != 0xC4) continue;
    size_t at = marker + 2;
    // The stored length counts its own two bytes, hence the 2 taken off.
    long remaining = static_cast<long>(byteAt(at) << 8 | byteAt(at + 1)) - 2;
    at += 2;
    while (remaining > 0) {
      const unsigned table = byteAt(at++);
      // The decoder refuses a table class above 1 or an id above 3, so nothing after it in this
      // segment would be built.
      if ((table >> 4) > 1 || (table & 15) > 3) break;
      size_t codes = 0;
      for (int length = 0; length < 16; ++length) codes += byteAt(at++);
      // Sixteen counts of up to 255 each can add up to 4080, far past the 256 that fit.
      if (codes > 256) return false;
      at += codes;
      // A segment may hold several tables, each with one id byte, 16 counts and its codes. With
      // length 31 and 12 codes, 29 remain at first and 29 - (17 + 12) = 0 ends the loop.
      remaining -= 17 + static_cast<long>(codes);
    }
  }
  return true;
}

// The same decoder reserves room for a PNG data chunk as soon as it reads
// the chunk's length, before it finds that the file ends first: 150 bytes
// could ask for gigabytes. A chunk that runs past the end of the data cannot
// be decoded anyway.
bool pngChunksFit(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return true;
  size_t at = sizeof kSignature;
  while (at + 8 <= size) {
    // The first byte is widened before its shift, because a value of 128 or more would overflow a
    // signed int.
    const uint64_t length =
        static_cast<uint64_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    // The loop condition keeps size - at from wrapping. In a 150-byte file whose first chunk ends
    // at 33, 117 bytes are left, so a length above 109 is refused.
    if (length + 8 > size - at) return false;
    // Besides its data a chunk has 4 bytes each of length, type and checksum. A missing checksum
    // only moves at past the end, which stops the loop.
    at += 12 + length;  // with its checksum
  }
  return true;
}

}  // namespace

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Image::Image(int width, int height, std::vector<uint8_t> premultipliedRgba)
    : width_(width), height_(height), pixels_(std::move(premultipliedRgba)) {
  // A mismatch leaves an empty picture, so pixel and setPixel can rely on the buffer matching the
  // sides.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
    REEF_LOG_ERROR("Image: %zu bytes do not make a %dx%d RGBA picture", pixels_.size(), width, height);
    width_ = height_ = 0;
    pixels_.clear();
  }
}

bool Image::initWithFile(const std::string& filename) {
  const auto bytes = FileUtils::instance().readInPlace(filename);
  if (!bytes) {
    REEF_LOG_ERROR("Image: cannot read \"%s\"", filename.c_str());
    return false;
  }
  return initWithEncodedData(bytes->data(), bytes->size(), filename);
}

bool Image::initWithEncodedData(const uint8_t* data, size_t size, const std::string& nameForErrors) {
  std::string error;
  if (decode(data, size, &error)) return true;
  REEF_LOG_ERROR("Image: cannot decode \"%s\": %s", nameForErrors.c_str(), error.c_str());
  return false;
}

// The members are set only once decoding has succeeded, so a failure leaves the old picture as it
// was. error must not be null; it is written only on failure.
bool Image::decode(const uint8_t* data, size_t size, std::string* error) {
  const auto fail = [error](std::string why) {
    *error = std::move(why);
    return false;
  };
  if (!jpegHuffmanTablesFit(data, size)) return fail("a JPEG Huffman table with more than 256 codes");
  if (!pngChunksFit(data, size)) return fail("a PNG chunk runs past the end of the file");
  int width = 0, height = 0, channels = 0;
  // This reads only the header, so an oversized picture is refused before memory for its pixels is
  // requested. The product is taken as long long because int could overflow. When the header
  // cannot be read, the load below fails and supplies the reason.
  if (size > 0 && size <= static_cast<size_t>(INT32_MAX) &&
      stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
      (width > kMaxSide || height > kMaxSide || static_cast<long long>(width) * height > kMaxPixels)) {
    return fail(std::to_string(width) + "x" + std::to_string(height) +
                " pixels is larger than a picture can be");
  }
  // Asking for 4 channels gives the same layout for every source; pictures without alpha come back
  // opaque.
  stbi_uc* decoded = size > 0 && size <= static_cast<size_t>(INT32_MAX)
                         ? stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4)
                         : nullptr;
  if (!decoded) return fail(size == 0 ? "empty file" : stbi_failure_reason());
  width_ = width;
  height_ = height;
  pixels_.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
  stbi_image_free(decoded);
  premultiply(pixels_);
  return true;
}

Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The colour is stored as given, so the caller must already have multiplied it by its alpha.
// Points outside the picture are ignored.
void Image::setPixel(int x, int y, Color4B premultiplied) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = premultiplied.r;
  p[1] = premultiplied.g;
  p[2] = premultiplied.b;
  p[3] = premultiplied.a;
}

// Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2 stays.
// It suits pixels read back from GL, which come bottom row first.
void Image::flipVertically() {
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> row(stride);
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = &pixels_[top * stride];
    uint8_t* b = &pixels_[bottom * stride];
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

bool Image::saveToFile(const std::string& path) const {
  if (empty()) {
    REEF_LOG_ERROR("Image: nothing to save to \"%s\"", path.c_str());
    return false;
  }
  const std::string extension = lowerExtension(path);
  int written = 0;
  if (extension == ".png") {
    // PNG stores straight alpha, so writing the premultiplied bytes would darken translucent edges
    // when the file is loaded again.
    const std::vector<uint8_t> straight = unpremultiplied(pixels_);
    written = stbi_write_png(path.c_str(), width_, height_, 4, straight.data(), width_ * 4);
  } else if (extension == ".jpg" || extension == ".jpeg") {
    const std::vector<uint8_t> rgb = withoutAlpha(pixels_);
    written = stbi_write_jpg(path.c_str(), width_, height_, 3, rgb.data(), kJpegQuality);
  } else {
    REEF_LOG_ERROR("Image: unknown picture format for \"%s\" (use .png or .jpg)", path.c_str());
    return false;
  }
  if (!written) {
    REEF_LOG_ERROR("Image: cannot write \"%s\"", path.c_str());
    return false;
  }
  return true;
}

std::vector<uint8_t> Image::encode(const std::string& extensionOrPath) const {
  std::vector<uint8_t> encoded;
  if (empty()) {
    REEF_LOG_ERROR("Image: nothing to encode");
    return encoded;
  }
  // Text without a dot is taken as a bare extension and must be lower case: "png" becomes ".png".
  // Anything with a dot is treated as a path and lowered.
  const std::string extension = extensionOrPath.find('.') == std::string::npos
                                    ? "." + extensionOrPath
                                    : lowerExtension(extensionOrPath);
  // stb may deliver the file in several pieces, so each one is added at the end. The lambda
  // captures nothing, as it must to convert to a C function pointer; the vector arrives through
  // context instead.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  int written = 0;
  if (extension == ".png") {
    const std::vector<uint8_t> straight = unpremultiplied(pixels_);
    written = stbi_write_png_to_func(append, &encoded, width_, height_, 4, straight.data(), width_ * 4);
  } else if (extension == ".jpg" || extension == ".jpeg") {
    const std::vector<uint8_t> rgb = withoutAlpha(pixels_);
    written = stbi_write_jpg_to_func(append, &encoded, width_, height_, 3, rgb.data(), kJpegQuality);
  } else {
    REEF_LOG_ERROR("Image: unknown picture format \"%s\" (use .png or .jpg)", extensionOrPath.c_str());
    return {};
  }
  if (!written) {
    REEF_LOG_ERROR("Image: cannot encode a %d x %d picture as %s", width_, height_, extension.c_str());
    // Returning a fresh vector drops any bytes written before the failure.
    return {};
  }
  return encoded;
}

}  // namespace reef
