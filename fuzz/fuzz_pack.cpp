// Asset packs (zip archives of stored entries) through the central directory
// reader, with every entry found again and read to its last byte.
#include <cstdlib>

#include "FuzzInput.h"
#include "base/AssetPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  std::string error;
  std::unique_ptr<reef::AssetPack> pack = reef::AssetPack::parse(data, size, &error);
  if (!pack) {
    if (error.empty()) std::abort();  // a refused pack says why
    return 0;
  }
  unsigned sum = 0;
  for (const std::string& name : pack->entryNames()) {
    const std::span<const uint8_t> bytes = pack->find(name);
    if (!bytes.data() || bytes.data() < data || bytes.data() + bytes.size() > data + size) std::abort();
    for (uint8_t byte : bytes) sum += byte;
  }
  return static_cast<int>(sum & 0);
}
