#include <gtest/gtest.h>

#include <ostream>

#include "Custom/BoardCoverage.h"
#include "render/Image.h"

namespace {

using reef::Image;

// Pixels with x < opaqueColumns are opaque (alpha 1 is enough).
Image columns(int width, int height, int opaqueColumns, uint8_t alpha) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < opaqueColumns; ++x) image.setPixel(x, y, {0, 0, 0, alpha});
  }
  return image;
}

struct CoverageCase {
  const char* name;
  Image reference, mask;
  int width, height;
  int total, painted;
};

void PrintTo(const CoverageCase& coverage, std::ostream* out) { *out << coverage.name; }

class BoardCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(BoardCoverageTest, CountsPaintedPixelsOfTheReferenceShape) {
  const CoverageCase& c = GetParam();
  const BoardCoverage coverage = BoardCoverage::Count(c.reference, c.mask, c.width, c.height);
  EXPECT_EQ(coverage.total, c.total);
  EXPECT_EQ(coverage.painted, c.painted);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BoardCoverageTest,
    ::testing::Values(
        CoverageCase{"AllPainted", columns(10, 10, 10, 255), columns(10, 10, 10, 255), 10, 10, 100, 100},
        CoverageCase{"FaintestPaintCounts", columns(10, 10, 10, 1), columns(10, 10, 4, 1), 10, 10, 100, 40},
        CoverageCase{"PaintOutsideTheShapeDoesNotCount", columns(10, 10, 3, 255), columns(10, 10, 10, 255),
                     10, 10, 30, 30},
        CoverageCase{"OnlyTheGivenArea", columns(10, 10, 10, 255), columns(10, 10, 10, 255), 5, 2, 10, 10},
        // Bigger than both images: nothing is read past their ends.
        CoverageCase{"AreaBeyondTheImages", columns(10, 10, 10, 255), columns(6, 4, 6, 255), 40, 40, 100, 24},
        CoverageCase{"NoMask", columns(10, 10, 10, 255), Image(), 10, 10, 100, 0},
        CoverageCase{"EmptyReference", Image(), columns(10, 10, 10, 255), 10, 10, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
