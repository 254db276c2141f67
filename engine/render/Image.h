// An RGBA8888 picture in memory: decoding PNG and JPEG, pixel access and
// saving by file extension.
//
// Rows are stored top row first. Pixels are premultiplied by alpha (the
// engine's one alpha convention, docs/render.md): decoding premultiplies,
// read-backs from GL are premultiplied already, and saving a PNG divides the
// alpha back out so the file holds ordinary straight alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"

namespace reef {

class Image {
 public:
  Image() = default;
  // A transparent picture of the given size.
  Image(int width, int height);
  // Takes premultiplied RGBA pixels, top row first; width * height * 4 bytes.
  Image(int width, int height, std::vector<uint8_t> premultipliedRgba);

  // Loads through FileUtils (search paths apply). False, with one error line,
  // when the file is missing or is not a PNG/JPEG the decoder understands.
  bool initWithFile(const std::string& filename);
  // Decodes an encoded PNG or JPEG held in memory.
  bool initWithEncodedData(const uint8_t* data, size_t size, const std::string& nameForErrors);
  // The same without logging (any thread): false with the reason in `error`.
  bool decode(const uint8_t* data, size_t size, std::string* error);

  bool empty() const { return pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, premultiplied RGBA, top row first.
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* data() { return pixels_.data(); }
  size_t dataSize() const { return pixels_.size(); }

  // (0, 0) is the top-left pixel. Out-of-range reads give transparent black.
  Color4B pixel(int x, int y) const;
  void setPixel(int x, int y, Color4B premultiplied);

  void flipVertically();

  // Writes a PNG or a JPEG, chosen by the extension (".png", ".jpg", ".jpeg",
  // any case). PNG keeps alpha (straight); JPEG drops it, which leaves the
  // colours as if composed over black. False, with one error line, for an
  // empty image, an unknown extension or a write failure.
  bool saveToFile(const std::string& path) const;
  // The same encoding into memory; empty (after one error line) for an empty
  // image or an unknown extension. Touches no GL: any thread may call it.
  std::vector<uint8_t> encode(const std::string& extensionOrPath) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace reef
