/*
 * Paints on GraphicsBoards with mostly one-pixel brushes and checks the result pixel by pixel.
 * Strokes and clicks stamp into the board's mask, ReadMaskImage brings the mask back for counting,
 * and drawBoard shows what the mask makes of the picture. Strokes and erasing act at once, but the
 * spread-out brush and slow clearing need the board in a running scene and some frames to finish.
 * Stamps are placed with pixelCentre, so that each one hits exactly one mask pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "BoardTestSupport.h"
#include "Custom/BoardCoverage.h"
#include "Custom/GraphicsBoard.h"

namespace board_testing {
namespace {

using reef::Image;
using reef::Vec2;

// paintedColumns lists the mask columns expected in the stroke's row, from left to right.
struct SegmentCase {
  const char* name;
  float length;
  std::vector<int> paintedColumns;
};

void PrintTo(const SegmentCase& segment, std::ostream* out) { *out << segment.name; }

class StrokeSegmentTest : public BoardTest, public ::testing::WithParamInterface<SegmentCase> {};

// Stamps one unit apart or a little more, starting at `from` and stopping
// short of `to`: a 1x1 brush shows exactly which pixels got one.
TEST_P(StrokeSegmentTest, StampsOnePerUnitFromTheStartShortOfTheEnd) {
  const SegmentCase& segment = GetParam();
  GraphicsBoard* board = makeBoard(32, 8);
  ASSERT_NE(board, nullptr);
  // The centre of column 10, so x starts at 10.5.
  const Vec2 from = pixelCentre(10, 3, 8);
  board->BrushMove(from, from + Vec2(segment.length, 0));

  const Image mask = board->ReadMaskImage();
  std::vector<int> painted;
  for (int x = 0; x < 32; ++x) {
    if (alphaAt(mask, x, 3) != 0) painted.push_back(x);
  }
  EXPECT_EQ(painted, segment.paintedColumns);
  // Counts the whole mask, so a stamp in any other row fails the test as well.
  EXPECT_EQ(paintedPixels(mask), static_cast<int>(segment.paintedColumns.size()));
}

// Segments of half a unit and one unit leave no stamp, not even at the start. Five units give five
// stamps from x 10.5 to 14.5; the end at 15.5 gets none, so column 15 stays empty.
INSTANTIATE_TEST_SUITE_P(Lengths, StrokeSegmentTest,
                         ::testing::Values(SegmentCase{"Half", 0.5f, {}}, SegmentCase{"One", 1.0f, {}},
                                           // t = 0 and t = 0.5: x 10.5 and 11.75.
                                           SegmentCase{"TwoAndAHalf", 2.5f, {10, 11}},
                                           SegmentCase{"Five", 5.0f, {10, 11, 12, 13, 14}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, StrokePointsAreRelativeToTheBoardPosition) {
  GraphicsBoard* board = makeBoard(16, 16);
  board->setPosition({100, 200});
  // The stroke point is (104.5, 213.5); with the board's position taken off it is (4.5, 13.5), the
  // centre of column 4 in row 2 from the top.
  board->BrushClick(Vec2(100, 200) + pixelCentre(4, 2, 16));
  const Image mask = board->ReadMaskImage();
  EXPECT_EQ(alphaAt(mask, 4, 2), 255);
  EXPECT_EQ(paintedPixels(mask), 1);
}

TEST_F(BoardTest, TheMaskReadsBackInThePicturesRowOrder) {
  // A picture whose top half is opaque: painting its top rows covers it all.
  const int size = 8;
  // Only the top half is written. The test needs the lower half to be transparent, so that the two
  // halves can be told apart.
  Image reference(size, size);
  for (int y = 0; y < size / 2; ++y) {
    for (int x = 0; x < size; ++x) reference.setPixel(x, y, {255, 255, 255, 255});
  }
  GraphicsBoard* board = GraphicsBoard::Create();
  ASSERT_TRUE(
      board->InitWithFile(spriteOf(reference), dotBrush(), BOARD_MODE_COLOR, {255, 255, 255, 255}, false));
  for (int row = 0; row < size / 2; ++row) {
    // The end lies one column past the edge because a stroke stops short of its end: 8 units paint
    // columns 0 to 7.
    board->BrushMove(pixelCentre(0, row, size), pixelCentre(size, row, size));
  }

  const BoardCoverage coverage = BoardCoverage::Count(reference, board->ReadMaskImage(), size, size);
  EXPECT_EQ(coverage.total, 32);
  EXPECT_EQ(coverage.painted, 32);
  // A flipped read-back would pair the painted rows with the empty half.
  const BoardCoverage flipped =
      BoardCoverage::Count(reference, board->render_texture()->newImage(*renderer, true), size, size);
  // Flipped, the painted rows 0 to 3 land on rows 4 to 7, where the reference has no shape, so
  // nothing matches.
  EXPECT_EQ(flipped.painted, 0);

  // What is seen agrees: the picture shows in its top half only.
  const Image shown = drawBoard(board);
  // Row 1 lies in the painted top half and row 6 in the empty lower half.
  EXPECT_EQ(rgba(shown, 3, 1), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(rgba(shown, 3, 6), (Pixel{0, 0, 0, 0}));
}

TEST_F(BoardTest, SpreadOutBrushDrawsLongSegmentsInPiecesOfTwoHundredPerFrame) {
  GraphicsBoard* board = makeBoard(460, 4);
  // The pieces are drawn from the frame loop, so the board must be part of the running scene.
  runningScene()->addChild(board);
  const Vec2 from = pixelCentre(5, 1, 4);
  board->BrushMoveIntelligent(from, from + Vec2(450, 0));
  EXPECT_FALSE(board->IsBrushIntelligentDone());
  // The long segment is only queued by the call; nothing reaches the mask before the first frame.
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);

  // Running totals for 450 stamps: 200, another 200, and the last 50. Only after the third frame
  // does the board report that it is done.
  const int paintedAfterFrame[] = {200, 400, 450};
  for (int frame = 0; frame < 3; ++frame) {
    runFrames(1);
    EXPECT_EQ(paintedPixels(board->ReadMaskImage()), paintedAfterFrame[frame]) << "frame " << frame + 1;
    EXPECT_EQ(board->IsBrushIntelligentDone(), frame == 2) << "frame " << frame + 1;
  }
  const Image mask = board->ReadMaskImage();
  // 450 stamps from column 5 end at column 454; column 455 is the segment's end and stays empty.
  // The cut into pieces leaves no gap, or the total would be lower.
  EXPECT_EQ(alphaAt(mask, 454, 1), 255);
  EXPECT_EQ(alphaAt(mask, 455, 1), 0);
}

TEST_F(BoardTest, SpreadOutBrushDrawsShortSegmentsAtOnceUnlessPiecesAreWaiting) {
  GraphicsBoard* board = makeBoard(460, 4);
  runningScene()->addChild(board);
  board->BrushMoveIntelligent(pixelCentre(0, 0, 4), pixelCentre(150, 0, 4));
  // 150 stamps fit into one piece, so they are drawn within the call, with no frame run.
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 150);
  EXPECT_TRUE(board->IsBrushIntelligentDone());

  // Queued behind a long segment, a short one waits its turn.
  board->BrushMoveIntelligent(pixelCentre(0, 1, 4), pixelCentre(250, 1, 4));
  board->BrushMoveIntelligent(pixelCentre(0, 2, 4), pixelCentre(100, 2, 4));
  // Still the first stroke alone: neither the 250-unit segment nor the short one behind it has
  // been drawn. Drawing the short one at once would put it ahead of an earlier stroke.
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 150);
  // At one piece per frame, the waiting 200, 50 and 100 stamps are drawn within three frames.
  runFrames(3);
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 150 + 250 + 100);
  EXPECT_TRUE(board->IsBrushIntelligentDone());
}

TEST_F(BoardTest, EraserFilledFirstStartsOpaqueAndStrokesRemoveCoverage) {
  GraphicsBoard* board = makeBoard(16, 4);
  // With no sprite given, the eraser still works with the one-pixel brush that the board was made
  // with. The second argument fills the mask first, so there is something to take away.
  board->SetEraser(nullptr, true);
  Image mask = board->ReadMaskImage();
  EXPECT_EQ(paintedPixels(mask), 16 * 4);
  EXPECT_EQ(rgba(mask, 7, 2), (Pixel{0, 0, 0, 255}));

  board->BrushMove(pixelCentre(2, 1, 4), pixelCentre(12, 1, 4));
  mask = board->ReadMaskImage();
  // Ten units from column 2 erase columns 2 to 11; column 12 is the stroke's end and stays opaque.
  EXPECT_EQ(paintedPixels(mask), 16 * 4 - 10);
  EXPECT_EQ(alphaAt(mask, 2, 1), 0);
  EXPECT_EQ(alphaAt(mask, 12, 1), 255);

  // A half-transparent eraser takes away half of what is there.
  board->SetEraser(dotBrush(128), false);
  board->BrushClick(pixelCentre(5, 3, 4));
  // The stroke didn't touch row 3, so this pixel starts at 255 and keeps 255 * (1 - 128 / 255) =
  // 127. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(alphaAt(board->ReadMaskImage(), 5, 3), 127, 1);
}

TEST_F(BoardTest, BrushAfterEraserPaintsAgainWithTheGivenColour) {
  GraphicsBoard* board = makeBoard(8, 8);
  board->SetEraser(nullptr, true);
  board->SetBrush(nullptr, {255, 0, 0, 255});
  // The eraser filled the mask, so it has to be emptied before painting; otherwise all 64 pixels
  // would count as painted.
  board->ClearRenderTexture();
  board->BrushClick(pixelCentre(1, 1, 8));
  EXPECT_EQ(rgba(board->ReadMaskImage(), 1, 1), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 1);
}

TEST_F(BoardTest, SlowClearingEmptiesTheCircleInAboutASecondAndKeepsTheCorners) {
  const int size = 64;
  GraphicsBoard* board = makeBoard(size, size);
  runningScene()->addChild(board);
  // Starts from a fully opaque mask, so that the fading and the untouched corners can both be
  // measured.
  board->SetEraser(nullptr, true);
  board->ClearRenderTextureSlowly(1.0f);

  // 15 frames are 0.25 s. An even fade would leave an alpha of about 191 by now, so the limit of
  // 128 asks for a fade that is faster at first.
  runFrames(15);
  Image mask = board->ReadMaskImage();
  EXPECT_GT(alphaAt(mask, 32, 32), 0) << "still fading after a quarter of a second";
  EXPECT_LT(alphaAt(mask, 32, 32), 128);

  // 61 frames in total, one more than the second that was asked for.
  runFrames(46);
  mask = board->ReadMaskImage();
  // Points near the four edges, the centre and (12, 12), whose distance from the centre is about
  // 27.6, all inside a radius of 32. The corner pixels tested below are about 44.5 away, outside
  // the circle.
  for (Vec2 inside : {Vec2(32, 32), Vec2(2, 32), Vec2(61, 32), Vec2(32, 2), Vec2(32, 61), Vec2(12, 12)}) {
    EXPECT_EQ(alphaAt(mask, static_cast<int>(inside.x), static_cast<int>(inside.y)), 0)
        << inside.x << ", " << inside.y;
  }
  for (Vec2 corner : {Vec2(0, 0), Vec2(63, 0), Vec2(0, 63), Vec2(63, 63)}) {
    EXPECT_EQ(alphaAt(mask, static_cast<int>(corner.x), static_cast<int>(corner.y)), 255)
        << corner.x << ", " << corner.y;
  }
  // The callback must unschedule itself; if it stayed, it would go on erasing whatever is painted
  // later.
  EXPECT_FALSE(board->isScheduled("ClearRenderScheduleCallback"));
}

TEST_F(BoardTest, ReplaceDisplayMakesTheMaskExactlyTheSprite) {
  GraphicsBoard* board = makeBoard(4, 4);
  // The mask is opaque beforehand, so the sprite's transparent pixels must overwrite it. Ordinary
  // blending would leave the old black showing through them.
  board->SetEraser(nullptr, true);
  Image replacement(4, 4);
  // The colour is no larger than the alpha, as premultiplied pixels require, and must come through
  // unchanged.
  replacement.setPixel(1, 2, {10, 20, 30, 40});
  replacement.setPixel(3, 0, {255, 255, 255, 255});
  board->ReplaceDisplay(spriteOf(replacement));
  // Drawn upright like any drawing, so the flipped read-back gives the sprite's rows.
  const Image upright = board->render_texture()->newImage(*renderer, true);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(rgba(upright, x, y), rgba(replacement, x, y)) << x << ", " << y;
  }
}

TEST_F(BoardTest, CopyFromCopiesPictureMaskAndMode) {
  GraphicsBoard* source = makeBoard(12, 6, BOARD_MODE_ERASER_WITH_PALETTE);
  source->BrushMove(pixelCentre(1, 1, 6), pixelCentre(9, 1, 6));
  source->BrushClick(pixelCentre(11, 5, 6));

  GraphicsBoard* copy = GraphicsBoard::Create();
  // The copy has no picture, brush or mask of its own yet; CopyFrom has to supply all three.
  copy->CopyFrom(source);
  ASSERT_NE(copy->native_sprite(), nullptr);
  ASSERT_NE(copy->graphics_sprite(), nullptr);
  EXPECT_EQ(copy->mode(), BOARD_MODE_ERASER_WITH_PALETTE);
  // The very same texture object: the picture is shared, while the mask is compared by content
  // below.
  EXPECT_EQ(copy->native_sprite()->getTexture(), source->native_sprite()->getTexture());
  const Image sourceMask = source->ReadMaskImage();
  const Image copiedMask = copy->ReadMaskImage();
  // Equal sizes are required first, because std::equal below reads as many bytes from the copy as
  // the source has.
  ASSERT_EQ(copiedMask.dataSize(), sourceMask.dataSize());
  EXPECT_TRUE(std::equal(sourceMask.data(), sourceMask.data() + sourceMask.dataSize(), copiedMask.data()));

  // Copying a bigger board into this one resizes the mask instead of cutting it.
  GraphicsBoard* bigger = makeBoard(20, 10);
  // Pixel (19, 9) lies outside the copy's earlier 12 x 6 mask, so it survives only if the mask
  // grows.
  bigger->BrushClick(pixelCentre(19, 9, 10));
  copy->CopyFrom(bigger);
  EXPECT_EQ(copy->graphics_board_size(), (reef::Size{20, 10}));
  EXPECT_EQ(alphaAt(copy->ReadMaskImage(), 19, 9), 255);
  // Exactly one pixel: the strokes from the first copy must be gone.
  EXPECT_EQ(paintedPixels(copy->ReadMaskImage()), 1);
}

TEST_F(BoardTest, CreatingFromFiles) {
  const std::string picture = writePicture("board_picture.png", solidImage(10, 6, {0, 128, 255, 255}));
  const std::string brush = writePicture("board_brush.png", solidImage(3, 3, {255, 255, 255, 255}));

  GraphicsBoard* board =
      GraphicsBoard::Create(picture, brush, BOARD_MODE_STENCIL, {255, 255, 255, 255}, false);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->mode(), BOARD_MODE_STENCIL);
  EXPECT_EQ(board->graphics_board_size(), (reef::Size{10, 6}));
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);
  EXPECT_EQ(board->native_sprite()->getParent(), board);
  // The mask's render texture is not a child node, so it isn't drawn as a picture of its own.
  EXPECT_EQ(board->render_texture()->getParent(), nullptr);
  board->BrushClick({5, 3});
  // The 3 x 3 brush around (5, 3) lies wholly inside the 10 x 6 mask, so all 9 of its pixels
  // count.
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 9);

  // Counted relative to the lines already logged, so just the failed creation is measured.
  const size_t errorsBefore = reef::errorLines().size();
  EXPECT_EQ(GraphicsBoard::Create(::testing::TempDir() + "no_such_picture.png", brush, BOARD_MODE_COLOR,
                                  {255, 255, 255, 255}, false),
            nullptr);
  EXPECT_EQ(reef::errorLines().size(), errorsBefore + 1);
}

TEST_F(BoardTest, WithoutABrushPaintingLogsItsAssertionLine) {
  const std::string picture = writePicture("board_no_brush.png", solidImage(4, 4, {0, 0, 0, 255}));
  GraphicsBoard* board = GraphicsBoard::Create(picture, "NA", BOARD_MODE_COLOR, {255, 255, 255, 255}, false);
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(reef::errorLines().empty()) << "\"NA\" means no brush, not a missing file";
  EXPECT_EQ(board->graphics_sprite(), nullptr);

  board->BrushClick({1, 1});
  board->BrushMove({0, 0}, {3, 3});
  board->BrushMoveIntelligent({0, 0}, {3, 3});
  EXPECT_TRUE(loggedAssertion("BrushClick"));
  // The searched text has " line:" right after the function name, so the entry of
  // BrushMoveIntelligent can't satisfy the check for BrushMove.
  EXPECT_TRUE(loggedAssertion("BrushMove"));
  EXPECT_TRUE(loggedAssertion("BrushMoveIntelligent"));
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);

  GraphicsBoard* empty = GraphicsBoard::Create();
  // Without a picture there is no size to report: the call logs its assertion and returns an empty
  // size.
  EXPECT_EQ(empty->graphics_board_size(), reef::Size());
  EXPECT_TRUE(loggedAssertion("graphics_board_size"));
}

TEST_F(BoardTest, RectangleBoardShowsBlackWherePainted) {
  const std::string brush = writePicture("board_rect_brush.png", solidImage(1, 1, {255, 255, 255, 255}));
  // No picture file is given; the rectangle gives the size, and the picture is plain opaque black.
  GraphicsBoard* board = GraphicsBoard::Create(reef::Rect(0, 0, 6, 3), brush, {255, 255, 255, 255});
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->mode(), BOARD_MODE_COLOR);
  board->BrushClick(pixelCentre(2, 1, 3));
  const Image shown = drawBoard(board);
  EXPECT_EQ(rgba(shown, 2, 1), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(rgba(shown, 4, 1), (Pixel{0, 0, 0, 0}));
}

TEST_F(BoardTest, AnUnknownModeLogsOneLineAndDrawsAsColor) {
  GraphicsBoard* board = makeBoard(4, 4);
  // Leaves only the lines that SetShader logs for the count below.
  reef::clearErrorLines();
  board->SetShader(static_cast<EGraphicsBoardMode>(7));
  // The board stores the mode it fell back to, not the unknown value.
  EXPECT_EQ(board->mode(), BOARD_MODE_COLOR);
  EXPECT_EQ(reef::errorLines().size(), 1u);
  board->BrushClick(pixelCentre(0, 0, 4));
  EXPECT_EQ(rgba(drawBoard(board), 0, 0), (Pixel{200, 100, 50, 255}));
  EXPECT_EQ(rgba(drawBoard(board), 3, 3), (Pixel{0, 0, 0, 0}));
}

// A board whose mask holds no paint shows nothing in modes 0-3, so it must
// cost no draw call either; the eraser mode shows its picture there.
TEST_F(BoardTest, ABoardDrawsOnlyWhenItsMaskCanShowSomething) {
  // drawsBlank tells whether the mode has something to show while the mask is empty.
  struct ModeCase {
    EGraphicsBoardMode mode;
    bool drawsBlank;
  };
  for (const ModeCase& mode :
       {ModeCase{BOARD_MODE_COLOR, false}, ModeCase{BOARD_MODE_COLOR_WITH_PALETTE, false},
        ModeCase{BOARD_MODE_COLOR_WITH_STENCIL, false}, ModeCase{BOARD_MODE_STENCIL, false},
        ModeCase{BOARD_MODE_ERASER_WITH_PALETTE, true}}) {
    SCOPED_TRACE("mode " + std::to_string(mode.mode));
    GraphicsBoard* board = makeBoard(4, 4, mode.mode);
    ASSERT_NE(board, nullptr);
    const auto drawCalls = [&] {
      // The renderer's count is a running total, so the difference is what this one drawing cost.
      // The target and the read-back must add no calls of their own, or the expected 0 could not
      // be met.
      const uint64_t before = renderer->totalDrawCalls();
      drawBoard(board);
      return renderer->totalDrawCalls() - before;
    };
    EXPECT_EQ(drawCalls(), mode.drawsBlank ? 1u : 0u) << "new";
    board->BrushClick(pixelCentre(1, 1, 4));
    EXPECT_EQ(drawCalls(), 1u) << "painted";
    EXPECT_NE(rgba(drawBoard(board), 1, 1), rgba(drawBoard(board), 3, 3)) << "the stroke shows";
    // After clearing, the board must count as blank again and not remember the earlier stroke.
    board->ClearRenderTexture();
    EXPECT_EQ(drawCalls(), mode.drawsBlank ? 1u : 0u) << "cleared";
    board->SetEraser(nullptr, true);
    // In the eraser mode a filled mask hides the whole picture, but the call is still made;
    // drawing is skipped only for an empty mask in the other modes.
    EXPECT_EQ(drawCalls(), 1u) << "filled by the eraser";
    GraphicsBoard* copy = makeBoard(4, 4, mode.mode);
    copy->CopyFrom(board);
    // The copy got its paint from CopyFrom and not from a stroke, so it must also take over that
    // its mask isn't blank; otherwise it would skip drawing and show nothing.
    EXPECT_EQ(rgba(drawBoard(copy), 2, 2), rgba(drawBoard(board), 2, 2))
        << "a copy of a filled mask shows it";
  }
}

}  // namespace
}  // namespace board_testing
