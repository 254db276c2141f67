#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "BoardTestSupport.h"
#include "Custom/GraphicsBoard.h"
#include "render/ProgramState.h"

namespace board_testing {
namespace {

using reef::Image;

// A 4 x 2 picture: the left half opaque colour, the right half transparent.
// The mask is painted in the top row only, with the brush's colour.
struct ModeCase {
  const char* name;
  EGraphicsBoardMode mode;
  reef::Color4B brush;     // straight colour and opacity of the stamps
  Pixel paintedInShape;    // pixel (0, 0): painted, inside the picture
  Pixel unpaintedInShape;  // pixel (0, 1): not painted, inside the picture
  Pixel paintedOutside;    // pixel (3, 0): painted, where the picture is transparent
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

constexpr reef::Color4B kPicture{200, 100, 40, 255};

class BoardShaderTest : public BoardTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BoardShaderTest, ShowsWhatItsModeMeans) {
  const ModeCase& mode = GetParam();
  Image picture(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, kPicture);
  }
  GraphicsBoard* board = GraphicsBoard::Create();
  ASSERT_TRUE(board->InitWithFile(spriteOf(picture), dotBrush(), mode.mode, mode.brush, false));
  ASSERT_FALSE(board->native_sprite()->getProgramState()->usesFallbackProgram())
      << "the mode's shader pair builds from res/Shaders/";
  EXPECT_TRUE(reef::errorLines().empty());
  board->BrushMove(pixelCentre(0, 0, 2), pixelCentre(4, 0, 2));

  const Image shown = drawBoard(board);
  const auto near = [](Pixel actual, Pixel expected) {
    for (int i = 0; i < 4; ++i) {
      if (std::abs(actual[i] - expected[i]) > 1) return false;
    }
    return true;
  };
  EXPECT_PRED2(near, rgba(shown, 0, 0), mode.paintedInShape);
  EXPECT_PRED2(near, rgba(shown, 0, 1), mode.unpaintedInShape);
  EXPECT_PRED2(near, rgba(shown, 3, 0), mode.paintedOutside);
}

constexpr Pixel kNothing{0, 0, 0, 0};
constexpr Pixel kWholePicture{200, 100, 40, 255};

INSTANTIATE_TEST_SUITE_P(
    Modes, BoardShaderTest,
    ::testing::Values(
        // Paint reveals the picture as thick as the paint is.
        ModeCase{"Color", BOARD_MODE_COLOR, {255, 255, 255, 255}, kWholePicture, kNothing, kNothing},
        ModeCase{
            "ColorHalfPaint", BOARD_MODE_COLOR, {255, 255, 255, 128}, {100, 50, 20, 128}, kNothing, kNothing},
        // The paint's colour tints the picture.
        ModeCase{"ColorWithPalette",
                 BOARD_MODE_COLOR_WITH_PALETTE,
                 {255, 128, 0, 255},
                 {200, 50, 0, 255},
                 kNothing,
                 kNothing},
        // The paint itself, only inside the picture's shape.
        ModeCase{"ColorWithStencil",
                 BOARD_MODE_COLOR_WITH_STENCIL,
                 {0, 0, 255, 255},
                 {0, 0, 255, 255},
                 kNothing,
                 kNothing},
        // Half-thick paint already shows the whole picture.
        ModeCase{
            "StencilHalfPaint", BOARD_MODE_STENCIL, {255, 255, 255, 128}, kWholePicture, kNothing, kNothing},
        ModeCase{"StencilThinPaint",
                 BOARD_MODE_STENCIL,
                 {255, 255, 255, 64},
                 {100, 50, 20, 128},
                 kNothing,
                 kNothing},
        // Paint rubs the picture away; unpainted, it shows whole.
        ModeCase{"EraserWithPalette",
                 BOARD_MODE_ERASER_WITH_PALETTE,
                 {255, 255, 255, 255},
                 kNothing,
                 kWholePicture,
                 kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, TheBoardsTintAndOpacityReachItsPicture) {
  GraphicsBoard* board = makeBoard(2, 2, BOARD_MODE_ERASER_WITH_PALETTE, {200, 100, 40, 255});
  board->setColor({255, 0, 255});
  board->setOpacity(128);
  EXPECT_EQ(rgba(drawBoard(board), 0, 0), (Pixel{100, 0, 20, 128}));
}

}  // namespace
}  // namespace board_testing
