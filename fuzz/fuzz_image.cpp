// PNG and JPEG decoding from memory, then the pixel operations the game uses.
#include "FuzzInput.h"
#include "render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  reef::Image image;
  const bool decoded = image.initWithEncodedData(data, size, "fuzz input");
  reef::fuzz::requireErrorLine(!decoded, "a picture");
  if (!decoded) return 0;
  if (image.dataSize() != static_cast<size_t>(image.width()) * image.height() * 4) __builtin_trap();
  image.flipVertically();
  image.pixel(image.width() - 1, image.height() - 1);
  return 0;
}
