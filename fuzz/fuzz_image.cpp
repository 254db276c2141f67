// PNG and JPEG decoding from memory, then the pixel operations the game uses.
#include <stb_image.h>

#include "FuzzInput.h"
#include "render/Image.h"

namespace {

// Large pictures decode through the same code as small ones, only slower
// (seconds under the sanitizers, which would count as hangs).
constexpr long long kMaxFuzzedPixels = 512 * 512;

// The size a JPEG's first frame header declares (stb's own header reader
// would run into the Huffman tables that Image checks first).
long long jpegPixels(const uint8_t* data, size_t size) {
  for (size_t i = 0; i + 8 < size; ++i) {
    if (data[i] == 0xFF && data[i + 1] >= 0xC0 && data[i + 1] <= 0xC2) {
      return static_cast<long long>(data[i + 5] << 8 | data[i + 6]) * (data[i + 7] << 8 | data[i + 8]);
    }
  }
  return 0;
}

long long declaredPixels(const uint8_t* data, size_t size) {
  if (size >= 1 && data[0] == 0xFF) return jpegPixels(data, size);  // stb takes FF...FF D8 for a JPEG
  int width = 0, height = 0, channels = 0;
  if (size > 1 << 20 || !stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels))
    return 0;
  return static_cast<long long>(width) * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  if (declaredPixels(data, size) > kMaxFuzzedPixels) return -1;  // not added to the corpus
  reef::Image image;
  const bool decoded = image.initWithEncodedData(data, size, "fuzz input");
  reef::fuzz::requireErrorLine(!decoded, "a picture");
  if (!decoded) return 0;
  if (image.dataSize() != static_cast<size_t>(image.width()) * image.height() * 4) __builtin_trap();
  image.flipVertically();
  image.pixel(image.width() - 1, image.height() - 1);
  return 0;
}
