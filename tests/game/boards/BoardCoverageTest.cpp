/*
 * Counts how many pixels of a reference shape are painted in a mask, by two routes that must
 * agree. One passes both whole images to BoardCoverage::Count; the other first reduces the
 * reference to a BoardCoverageShape and passes only the part of the mask under its rectangle. Both
 * tests run over the same table of small images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "Custom/BoardCoverage.h"
#include "render/Image.h"

namespace {

using reef::Image;

// Pixels with x < opaqueColumns are opaque (alpha 1 is enough).
Image columns(int width, int height, int opaqueColumns, uint8_t alpha) {
  // The columns from opaqueColumns on are not written; the expected counts rely on a new image
  // being transparent.
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < opaqueColumns; ++x) image.setPixel(x, y, {0, 0, 0, alpha});
  }
  return image;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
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

// The shape read once and the mask's part under its rectangle give the same counts.
TEST_P(BoardCoverageTest, TheShapeAndTheMaskUnderItsRectangleCountTheSame) {
  const CoverageCase& c = GetParam();
  const BoardCoverageShape shape = BoardCoverageShape::FromImage(c.reference, c.width, c.height);
  EXPECT_EQ(shape.total, c.total);
  // If the shape's rectangle is empty, the region is still a 1 x 1 image and the loops below don't
  // run.
  Image region(std::max(shape.width, 1), std::max(shape.height, 1));
  for (int y = 0; y < shape.height; ++y) {
    // Shifts the mask so that the rectangle's corner lands on (0, 0). With the 6 x 4 mask, the 10
    // x 10 rectangle also asks for pixels beyond the mask; these must count as unpainted for the
    // expected 24 to come out.
    for (int x = 0; x < shape.width; ++x) region.setPixel(x, y, c.mask.pixel(shape.left + x, shape.top + y));
  }
  const BoardCoverage coverage = BoardCoverage::Count(shape, region);
  EXPECT_EQ(coverage.total, c.total);
  EXPECT_EQ(coverage.painted, c.painted);
}

TEST(BoardCoverageShapeTest, KeepsOnlyTheRectangleAroundTheShape) {
  Image reference(40, 30);
  // An alpha of 9 is enough for this pixel to belong to the shape and to set its left and top
  // edges.
  reference.setPixel(7, 4, {0, 0, 0, 9});
  reference.setPixel(20, 12, {0, 0, 0, 255});
  reference.setPixel(35, 29, {0, 0, 0, 255});  // outside the 30 x 20 area
  const BoardCoverageShape shape = BoardCoverageShape::FromImage(reference, 30, 20);
  EXPECT_EQ(shape.left, 7);
  EXPECT_EQ(shape.top, 4);
  // Both edge pixels are included: 20 - 7 + 1 = 14 columns and 12 - 4 + 1 = 9 rows.
  EXPECT_EQ(shape.width, 14);
  EXPECT_EQ(shape.height, 9);
  EXPECT_EQ(shape.total, 2);
  // One alpha entry per pixel of the rectangle, not of the 30 x 20 area.
  EXPECT_EQ(shape.alpha.size(), 14u * 9u);
}

// The painted count can't exceed the total, because only shape pixels are looked up. In
// "OnlyTheGivenArea" 5 x 2 limits both to 10; in "AreaBeyondTheImages" the total is the whole 10 x
// 10 reference and the painted part is 6 * 4 = 24.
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
