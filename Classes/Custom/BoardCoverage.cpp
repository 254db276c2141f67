#include "Custom/BoardCoverage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

BoardCoverage BoardCoverage::Count(const reef::Image& reference, const reef::Image& mask, int width,
                                   int height) {
  BoardCoverage coverage;
  // Outside the reference nothing counts, so only the part inside it is walked.
  const int columns = std::min(width, reference.width());
  const int rows = std::min(height, reference.height());
  if (columns <= 0 || rows <= 0) return coverage;
  const uint8_t* referencePixels = reference.data();
  const uint8_t* maskPixels = mask.data();
  for (int y = 0; y < rows; ++y) {
    const uint8_t* referenceAlpha = referencePixels + (static_cast<size_t>(y) * reference.width()) * 4 + 3;
    const bool maskRow = y < mask.height();
    const uint8_t* maskAlpha =
        maskRow ? maskPixels + (static_cast<size_t>(y) * mask.width()) * 4 + 3 : nullptr;
    const int maskColumns = maskRow ? std::min(columns, mask.width()) : 0;
    for (int x = 0; x < columns; ++x) {
      if (referenceAlpha[static_cast<size_t>(x) * 4] == 0) continue;
      ++coverage.total;
      if (x < maskColumns && maskAlpha[static_cast<size_t>(x) * 4] != 0) ++coverage.painted;
    }
  }
  return coverage;
}
