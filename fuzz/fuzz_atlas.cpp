// Text atlases (.atlas) through the loader, with every region looked up again.
#include <cstdlib>

#include "FuzzInput.h"
#include "anim/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  const std::string path = reef::fuzz::writeScratchFile("atlas/in.atlas", data, size);
  std::unique_ptr<reef::Atlas> atlas = reef::Atlas::loadFromFile(path);
  reef::fuzz::requireErrorLine(!atlas, "an atlas");
  if (!atlas) return 0;
  for (const reef::AtlasRegion& region : atlas->regions()) {
    // Only a null result aborts; finding another region with the same name passes.
    if (atlas->findRegion(region.name) == nullptr) std::abort();
    // Pages count from 0: with two pages, a region on page 2 aborts, and with none every region
    // does.
    if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->pages().size()) std::abort();
  }
  return 0;
}
