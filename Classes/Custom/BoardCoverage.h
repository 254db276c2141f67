// Coverage of a painting board: how many pixels of a reference picture's
// shape are painted in a mask. Both images are in picture row order
// (GraphicsBoard::ReadMaskImage gives the mask that way), so pixel (x, y)
// of one is pixel (x, y) of the other.
#pragma once

#include <cstdint>
#include <vector>

#include "render/Image.h"

// A reference picture's shape, read once so that each stroke end needs only
// the mask: the alpha of the picture within width x height, cut to the
// smallest rectangle that holds every pixel whose alpha is not 0.
struct BoardCoverageShape {
  int left = 0, top = 0, width = 0, height = 0;  // in picture rows (row 0 = top)
  std::vector<uint8_t> alpha;                    // width * height, row by row
  int total = 0;                                 // pixels whose alpha is not 0

  static BoardCoverageShape FromImage(const reef::Image& reference, int width, int height);
};

struct BoardCoverage {
  // Pixels whose reference alpha is not 0.
  int total = 0;
  // Those of them whose mask alpha is not 0.
  int painted = 0;

  // Walks every pixel of the width x height area; pixels outside either image
  // count as transparent there.
  static BoardCoverage Count(const reef::Image& reference, const reef::Image& mask, int width, int height);
  // The same from a shape and the mask's part under its rectangle
  // (shape.width x shape.height, pixel (0, 0) = the shape's (left, top)).
  static BoardCoverage Count(const BoardCoverageShape& shape, const reef::Image& maskRegion);
};
