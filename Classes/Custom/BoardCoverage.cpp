/*
 * Measures how much of a reference picture's visible shape has been painted in a mask, reading
 * nothing but alpha bytes. One Count compares two whole images; the other takes a shape that
 * FromImage has cut out beforehand, plus the piece of the mask under that shape's rectangle. With
 * the same width and height, and a region taken at the shape's left and top, both give the same
 * two numbers.
 */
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
    // Pixels are four bytes with alpha last, so + 3 lands on the row's first alpha and steps of 4
    // reach the rest.
    const uint8_t* referenceAlpha = referencePixels + (static_cast<size_t>(y) * reference.width()) * 4 + 3;
    const bool maskRow = y < mask.height();
    const uint8_t* maskAlpha =
        maskRow ? maskPixels + (static_cast<size_t>(y) * mask.width()) * 4 + 3 : nullptr;
    // Beyond the mask's edge a visible pixel still adds to total but can't be painted. With 0
    // columns here, the null maskAlpha is not read.
    const int maskColumns = maskRow ? std::min(columns, mask.width()) : 0;
    for (int x = 0; x < columns; ++x) {
      if (referenceAlpha[static_cast<size_t>(x) * 4] == 0) continue;
      ++coverage.total;
      if (x < maskColumns && maskAlpha[static_cast<size_t>(x) * 4] != 0) ++coverage.painted;
    }
  }
  return coverage;
}

BoardCoverageShape BoardCoverageShape::FromImage(const reef::Image& reference, int width, int height) {
  BoardCoverageShape shape;
  const int columns = std::min(width, reference.width());
  const int rows = std::min(height, reference.height());
  // The bounds start inside out, so the first visible pixel sets all four. If none is found, maxX
  // stays -1 and the default empty shape is returned.
  int minX = columns, minY = rows, maxX = -1, maxY = -1;
  const auto alphaAt = [&](int x, int y) {
    return reference.data()[(static_cast<size_t>(y) * reference.width() + x) * 4 + 3];
  };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (alphaAt(x, y) == 0) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return shape;
  shape.left = minX;
  shape.top = minY;
  // Both ends are inclusive: columns 3 to 7 give a width of 5.
  shape.width = maxX - minX + 1;
  shape.height = maxY - minY + 1;
  shape.alpha.resize(static_cast<size_t>(shape.width) * shape.height);
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      const uint8_t alpha = alphaAt(minX + x, minY + y);
      shape.alpha[static_cast<size_t>(y) * shape.width + x] = alpha;
      shape.total += alpha != 0;
    }
  }
  return shape;
}

BoardCoverage BoardCoverage::Count(const BoardCoverageShape& shape, const reef::Image& maskRegion) {
  BoardCoverage coverage;
  // The total comes from the shape even when the region is smaller, so missing mask pixels count
  // as unpainted.
  coverage.total = shape.total;
  const int columns = std::min(shape.width, maskRegion.width());
  const int rows = std::min(shape.height, maskRegion.height());
  for (int y = 0; y < rows; ++y) {
    const uint8_t* alpha = &shape.alpha[static_cast<size_t>(y) * shape.width];
    const uint8_t* mask = maskRegion.data() + static_cast<size_t>(y) * maskRegion.width() * 4 + 3;
    for (int x = 0; x < columns; ++x)
      coverage.painted += alpha[x] != 0 && mask[static_cast<size_t>(x) * 4] != 0;
  }
  return coverage;
}
