/*
 * Paints a board, stores its mask through a tool and checks that the stored masks come back
 * exactly, last one first. A push adds one entry to the tool's list and a pop writes the latest
 * entry back to the board, so the order of pushes and strokes decides what each pop brings back.
 * Results are judged on the mask read from the board, not on the tool's list alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTestSupport.h"
#include "Custom/GraphicsBoardTool.h"

namespace board_testing {
namespace {

using reef::Image;

bool samePixels(const Image& a, const Image& b) {
  // The sizes are compared first because std::equal gets no end for b and would read past a
  // smaller image.
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.dataSize(), b.data());
}

TEST_F(BoardTest, PushThenPopRestoresTheMaskExactly) {
  GraphicsBoard* board = makeBoard(24, 12);
  // Uneven coverage and colour, so that any shift, flip or blend shows.
  board->SetBrush(dotBrush(90), {255, 128, 0, 200});
  board->BrushMove(pixelCentre(1, 0, 12), pixelCentre(20, 7, 12));
  board->SetBrush(nullptr, {0, 255, 255, 255});
  board->BrushClick(pixelCentre(23, 11, 12));
  const Image pushed = board->ReadMaskImage();

  GraphicsBoardTool* undo = GraphicsBoardTool::Create(board);
  undo->PushRender();
  ASSERT_EQ(undo->render_sprites().size(), 1u);
  board->BrushMove(pixelCentre(0, 5, 12), pixelCentre(24, 5, 12));
  board->SetEraser(nullptr, false);
  board->BrushMove(pixelCentre(3, 0, 12), pixelCentre(3, 12, 12));
  // Without a visible change here, a pop that did nothing would pass too.
  ASSERT_FALSE(samePixels(board->ReadMaskImage(), pushed));

  undo->PopRender();
  EXPECT_TRUE(samePixels(board->ReadMaskImage(), pushed));
  EXPECT_TRUE(undo->render_sprites().empty());
}

TEST_F(BoardTest, SnapshotsComeBackLastFirst) {
  GraphicsBoard* board = makeBoard(8, 8);
  GraphicsBoardTool* undo = GraphicsBoardTool::Create(board);
  undo->PushRender();
  board->BrushClick(pixelCentre(1, 1, 8));
  undo->PushRender();
  board->BrushClick(pixelCentre(6, 6, 8));

  undo->PopRender();
  // The second push came after the click at (1, 1) and before the one at (6, 6), so only the first
  // click is left.
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 1);
  EXPECT_EQ(alphaAt(board->ReadMaskImage(), 1, 1), 255);
  undo->PopRender();
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);
  undo->PopRender();  // nothing left: nothing happens
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(BoardTest, ClearRendersDropsSnapshotsAndCanClearTheBoard) {
  GraphicsBoard* board = makeBoard(8, 8);
  board->BrushClick(pixelCentre(2, 2, 8));
  GraphicsBoardTool* undo = GraphicsBoardTool::Create(board);
  undo->PushRender();
  // Two entries, so that dropping just the latest would not pass.
  undo->PushRender();
  undo->ClearRenders(false);
  EXPECT_TRUE(undo->render_sprites().empty());
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 1);
  undo->PushRender();
  undo->ClearRenders(true);
  EXPECT_TRUE(undo->render_sprites().empty());
  EXPECT_EQ(paintedPixels(board->ReadMaskImage()), 0);
}

TEST_F(BoardTest, AToolWithoutABoardLogsItsAssertionLines) {
  GraphicsBoardTool* undo = GraphicsBoardTool::Create(nullptr);
  EXPECT_TRUE(loggedAssertion("Init", 717));
  undo->PushRender();
  EXPECT_TRUE(loggedAssertion("PushRender", 730));
  EXPECT_TRUE(undo->render_sprites().empty());
  undo->PopRender();
  undo->ClearRenders(true);
}

}  // namespace
}  // namespace board_testing
