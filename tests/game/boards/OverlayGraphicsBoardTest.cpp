/*
 * Lays boards one above another in an overlay and checks that painting reaches only the newest,
 * that erasing reduces the stack to it, and that clearing, copying and failed loads leave the
 * right boards behind. Each picture change adds a board to the overlay's list and to its child
 * nodes, so many tests check both counts. The overlay also keeps the name of its latest picture,
 * which a failed load must not alter and a clear must forget. Timed clearing needs the overlay in
 * the running scene and frames to pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "Custom/OverlayGraphicsBoard.h"

namespace board_testing {
namespace {

using reef::Image;
using reef::Vec2;

class OverlayTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // With a brush of one pixel, a click paints one pixel and a straight stroke as many as it is
    // long, so the tests can count exactly.
    brush_ = writePicture("overlay_brush.png", solidImage(1, 1, {255, 255, 255, 255}));
    // The pictures differ only in red, at 0, 80 and 160, and in their paths, which the tests
    // compare.
    for (int i = 0; i < 3; ++i) {
      pictures_[i] = writePicture("overlay_colour_" + std::to_string(i) + ".png",
                                  solidImage(16, 8, {static_cast<uint8_t>(80 * i), 100, 200, 255}));
    }
  }

  // An overlay of three boards, the third on top.
  OverlayGraphicsBoard* threeBoards() {
    // The first board comes with the overlay itself; the two changes add the others above it.
    OverlayGraphicsBoard* overlay =
        OverlayGraphicsBoard::Create(pictures_[0], brush_, {255, 255, 255, 255}, false);
    overlay->ChangeGraphicsBoard(pictures_[1], brush_, {255, 255, 255, 255}, false);
    overlay->ChangeGraphicsBoard(pictures_[2], brush_, {255, 255, 255, 255}, false);
    return overlay;
  }

  std::string brush_;
  std::string pictures_[3];
};

TEST_F(OverlayTest, BoardsStackInStencilModeAndPaintingGoesToTheTopOnly) {
  OverlayGraphicsBoard* overlay = threeBoards();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->boards().size(), 3u);
  EXPECT_EQ(overlay->getChildrenCount(), 3u);
  for (const auto& board : overlay->boards()) {
    EXPECT_EQ(board->getParent(), overlay);
    EXPECT_EQ(board->mode(), BOARD_MODE_STENCIL);
  }
  EXPECT_EQ(overlay->getLatestGraphicsBoard(), overlay->boards()[2].get());

  overlay->BrushMove(pixelCentre(2, 3, 8), pixelCentre(8, 3, 8));
  overlay->BrushClick(pixelCentre(12, 6, 8));
  EXPECT_EQ(paintedPixels(overlay->boards()[0]->ReadMaskImage()), 0);
  EXPECT_EQ(paintedPixels(overlay->boards()[1]->ReadMaskImage()), 0);
  const Image top = overlay->boards()[2]->ReadMaskImage();
  // Six pixels for the stroke, 8 minus 2, and one for the click away from it.
  EXPECT_EQ(paintedPixels(top), 7);
  EXPECT_EQ(alphaAt(top, 12, 6), 255);
}

TEST_F(OverlayTest, PointsAreConvertedByTheOverlaysPositionAndAnchor) {
  OverlayGraphicsBoard* overlay =
      OverlayGraphicsBoard::Create(pictures_[0], brush_, {255, 255, 255, 255}, false);
  // Centred on (100, 50), as the boards' centred pictures are: a click there is the picture's centre.
  overlay->setAnchorPoint({0.5f, 0.5f});
  overlay->setPosition({100, 50});
  // Half a unit right of and below the centre of a 16 by 8 picture is (8.5, 4.5) counted from the
  // top left, which falls in pixel (8, 4).
  overlay->BrushClick({100.5f, 49.5f});
  const Image mask = overlay->getLatestGraphicsBoard()->ReadMaskImage();
  EXPECT_EQ(alphaAt(mask, 8, 4), 255);
  EXPECT_EQ(paintedPixels(mask), 1);
}

TEST_F(OverlayTest, ErasingCollapsesTheStackToTheTopBoardAndRubsItOut) {
  OverlayGraphicsBoard* overlay = threeBoards();
  // Kept from before the erasing, to prove that the board left over is the same object and not a
  // new one.
  GraphicsBoard* top = overlay->getLatestGraphicsBoard();
  overlay->SetEraser(nullptr, true);
  overlay->EraserMove(pixelCentre(0, 0, 8), pixelCentre(16, 0, 8));

  ASSERT_EQ(overlay->boards().size(), 1u);
  EXPECT_EQ(overlay->boards()[0].get(), top);
  EXPECT_EQ(overlay->getChildrenCount(), 1u);
  // The eraser starts from a fully painted mask: 128 pixels, less the 16 of the row rubbed out,
  // leaves 112.
  EXPECT_EQ(paintedPixels(top->ReadMaskImage()), 16 * 8 - 16);
}

TEST_F(OverlayTest, CurrentNativeFollowsTheLatestPictureUntilCleared) {
  OverlayGraphicsBoard* overlay =
      OverlayGraphicsBoard::Create(pictures_[0], brush_, {255, 255, 255, 255}, false);
  EXPECT_TRUE(overlay->IsCurrentNative(pictures_[0]));
  overlay->ChangeGraphicsBoard(pictures_[1], brush_, {255, 255, 255, 255}, false);
  EXPECT_TRUE(overlay->IsCurrentNative(pictures_[1]));
  EXPECT_FALSE(overlay->IsCurrentNative(pictures_[0]));
  // A longer name that begins with the current path must not match, so a prefix comparison would
  // fail here.
  EXPECT_FALSE(overlay->IsCurrentNative(pictures_[1] + "x"));

  // A picture that cannot be loaded adds nothing and keeps the current name.
  EXPECT_EQ(
      overlay->ChangeGraphicsBoard(::testing::TempDir() + "missing.png", brush_, {255, 255, 255, 255}, false),
      nullptr);
  EXPECT_EQ(overlay->boards().size(), 2u);
  EXPECT_TRUE(overlay->IsCurrentNative(pictures_[1]));

  overlay->ClearGraphicsBoards();
  EXPECT_FALSE(overlay->IsCurrentNative(pictures_[1]));
  EXPECT_TRUE(overlay->boards().empty());
  EXPECT_EQ(overlay->getChildrenCount(), 0u);
  EXPECT_EQ(overlay->getLatestGraphicsBoard(), nullptr);
}

// One forwarding call with the function name and line its log entry must carry. The lambdas
// capture nothing, which lets them convert to the plain function pointer.
struct ForwardCase {
  const char* function;
  int line;
  void (*call)(OverlayGraphicsBoard*);
};

TEST_F(OverlayTest, ForwardingToAnEmptyStackLogsItsAssertionLine) {
  const ForwardCase cases[] = {
      {"BrushClick", 612,
       [](OverlayGraphicsBoard* o) {
         o->BrushClick({1, 1});
       }},
      {"BrushMove", 625,
       [](OverlayGraphicsBoard* o) {
         o->BrushMove({1, 1}, {5, 5});
       }},
      {"SetBrush", 660,
       [](OverlayGraphicsBoard* o) {
         o->SetBrush(nullptr, {255, 255, 255, 255});
       }},
      {"SetEraser", 671, [](OverlayGraphicsBoard* o) { o->SetEraser(nullptr, true); }},
  };
  OverlayGraphicsBoard* overlay =
      OverlayGraphicsBoard::Create(pictures_[0], brush_, {255, 255, 255, 255}, false);
  overlay->ClearGraphicsBoards();
  for (const ForwardCase& forward : cases) {
    // Emptied for each case, so that the count of one below belongs to this call alone.
    reef::clearErrorLines();
    forward.call(overlay);
    EXPECT_TRUE(loggedAssertion(forward.function, forward.line)) << forward.function;
    EXPECT_EQ(reef::errorLines().size(), 1u) << forward.function;
  }
  reef::clearErrorLines();
  // Erasing is the exception: on an empty stack it returns without logging.
  overlay->EraserMove({1, 1}, {5, 5});
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(OverlayTest, CreateFailsWhenTheFirstBoardCannotBeMade) {
  EXPECT_EQ(
      OverlayGraphicsBoard::Create(::testing::TempDir() + "missing.png", brush_, {255, 255, 255, 255}, false),
      nullptr);
}

TEST_F(OverlayTest, SlowClearingFadesEveryBoardThenRemovesThem) {
  OverlayGraphicsBoard* overlay = threeBoards();
  // The fade and the removal after it take time, so the overlay has to be in the scene that the
  // frames advance.
  runningScene()->addChild(overlay);
  // Fills the masks first; on unpainted boards an alpha of 0 would say nothing about the fade.
  for (const auto& board : overlay->boards()) board->SetEraser(nullptr, true);
  overlay->ClearGraphicsBoardsSlowly();

  runFrames(73);  // 1.22 s: faded, not removed yet
  ASSERT_EQ(overlay->boards().size(), 3u);
  for (const auto& board : overlay->boards()) EXPECT_EQ(alphaAt(board->ReadMaskImage(), 8, 4), 0);
  // At 60 frames a second, 73 and 6 frames make 79, or about 1.32 s.
  runFrames(6);  // past 1.3 s
  EXPECT_TRUE(overlay->boards().empty());
  EXPECT_EQ(overlay->getChildrenCount(), 0u);
  EXPECT_FALSE(overlay->IsCurrentNative(pictures_[2]));
}

TEST_F(OverlayTest, ClearingAtOnceCancelsAPendingSlowRemoval) {
  OverlayGraphicsBoard* overlay = threeBoards();
  runningScene()->addChild(overlay);
  overlay->ClearGraphicsBoardsSlowly();
  overlay->ClearGraphicsBoards();
  overlay->ChangeGraphicsBoard(pictures_[0], brush_, {255, 255, 255, 255}, false);
  // 90 frames are 1.5 s, longer than the 1.3 s after which a removal still pending would take the
  // new board away.
  runFrames(90);
  EXPECT_EQ(overlay->boards().size(), 1u) << "a board laid after the clear stays";
}

TEST_F(OverlayTest, CopyFromRebuildsTheStackWithItsMasks) {
  OverlayGraphicsBoard* source = threeBoards();
  source->BrushMove(pixelCentre(1, 1, 8), pixelCentre(6, 1, 8));
  // The copy starts with a board of its own, so three boards afterwards, not four, show that the
  // old stack was replaced.
  OverlayGraphicsBoard* copy =
      OverlayGraphicsBoard::Create(pictures_[0], brush_, {255, 255, 255, 255}, false);
  copy->CopyFrom(source);

  ASSERT_EQ(copy->boards().size(), 3u);
  EXPECT_EQ(copy->getChildrenCount(), 3u);
  EXPECT_TRUE(copy->IsCurrentNative(pictures_[2]));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy->boards()[i]->mode(), BOARD_MODE_STENCIL);
    // The pictures are shared by texture pointer, while the masks are compared by their painted
    // pixels.
    EXPECT_EQ(copy->boards()[i]->native_sprite()->getTexture(),
              source->boards()[i]->native_sprite()->getTexture());
    // Only the top board of the source was painted, with a stroke of 6 minus 1 pixels.
    EXPECT_EQ(paintedPixels(copy->boards()[i]->ReadMaskImage()), i == 2 ? 5 : 0);
  }
}

}  // namespace
}  // namespace board_testing
