// Coverage of a painting board: how many pixels of a reference picture's
// shape are painted in a mask. Both images are in picture row order
// (GraphicsBoard::ReadMaskImage gives the mask that way), so pixel (x, y)
// of one is pixel (x, y) of the other.
#pragma once

#include "render/Image.h"

struct BoardCoverage {
  // Pixels whose reference alpha is not 0.
  int total = 0;
  // Those of them whose mask alpha is not 0.
  int painted = 0;

  // Walks every pixel of the width x height area; pixels outside either image
  // count as transparent there.
  static BoardCoverage Count(const reef::Image& reference, const reef::Image& mask, int width, int height);
};
