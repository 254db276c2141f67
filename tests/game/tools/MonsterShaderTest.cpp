/*
 * Checks blemishes that are painted on: a board shows the picture, strokes in world coordinates
 * mark pixels of its mask, and the coverage check compares that mask with the shape in the
 * picture. The tests paint either straight on the board, to set exact pixel counts, or through
 * DrawBoard, to cover the conversion from world positions and the minimum stroke length. A
 * one-pixel brush makes the counts predictable. The remaining tests cover the eraser, resets,
 * overlays that stack several boards, and pictures that are missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GUI/Game/Monster/MonsterShader.h"
#include "ToolTestSupport.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Image.h"

namespace tool_testing {
namespace {

class MonsterShaderTest : public ToolTest {
 protected:
  // The texts are pasted into the record, where NA stands for no picture. A test that adds a
  // second shader passes another id.
  MonsterShader* addShader(int type, const std::string& picture, int mode,
                           const std::string& brush = "res/tools/dot.png", int id = 1) {
    return addMonster<MonsterShader>(type, id, {300, 500}, {},
                                     "\"DefaultPic\": \"" + picture + "\", \"GraphicsBoardMode\": " +
                                         std::to_string(mode) + ", \"BrushImg\": \"" + brush + "\"");
  }

  // Paints mask pixels [x0, x1) of row `row` (0 = the picture's top) with the one-pixel brush.
  static void paintRow(GraphicsBoard* board, int x0, int x1, int row) {
    // Rows are counted from the top but the board's y runs upwards, so the row is flipped and
    // aimed at the pixel's centre. With a height of 30, row 5 becomes y = 24.5.
    const float h = board->native_sprite()->getContentSize().height;
    const float y = h - static_cast<float>(row) - 0.5f;
    // A single pixel is set by a click. Longer runs aim at the centre of pixel x1, which stays
    // unpainted because a segment stops short of its end: 5 to 50 paints columns 5-49, 45 pixels.
    if (x1 - x0 == 1) {
      board->BrushClick({x0 + 0.5f, y});
    } else {
      board->BrushMove({x0 + 0.5f, y}, {x1 + 0.5f, y});
    }
  }

  // One world row across a 20-unit picture centred on x = 300, with the
  // one-pixel brush: right to the last pixel's centre, then back over it (a
  // segment stops short of its end).
  static void strokeAcross(MonsterShader* shader, float y) {
    // The picture spans x 290 to 310, so this is the centre of its first pixel. The way back is 6
    // units long because DrawBoard does not paint moves shorter than five.
    shader->setLastDrawPoint({290.5f, y});
    EXPECT_TRUE(shader->DrawBoard({309.5f, y}));
    EXPECT_TRUE(shader->DrawBoard({303.5f, y}));
  }

  static int paintedPixels(GraphicsBoard* board) {
    const reef::Image mask = board->ReadMaskImage();
    int painted = 0;
    // Steps through the fourth byte of each four-byte pixel, its alpha. Any value other than 0
    // counts as painted, however faint.
    for (size_t i = 3; i < mask.dataSize(); i += 4) painted += mask.data()[i] != 0;
    return painted;
  }
};

// The ordinary image stays in place but is fully transparent, so only the board is seen. A single
// board and an overlay exclude each other.
TEST_F(MonsterShaderTest, ShowsABoardOfItsPictureInPlaceOfTheInvisibleImage) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  ASSERT_NE(blush->getGraphicsBoard(), nullptr);
  EXPECT_EQ(blush->getOverlay(), nullptr);
  EXPECT_EQ(blush->getImage()->getOpacity(), 0);
  EXPECT_EQ(blush->getGraphicsBoard()->getParent(), blush);
  EXPECT_EQ(blush->getGraphicsBoard()->mode(), BOARD_MODE_COLOR);
  EXPECT_EQ(blush->getGraphicsBoard()->native_sprite()->getContentSize(), reef::Size(60, 30));
  EXPECT_TRUE(blush->isBrushMode());
  EXPECT_TRUE(blush->isDrawing());
  EXPECT_EQ(blush->getCoverageImageName(), "res/tools/shape_1000.png");
}

TEST_F(MonsterShaderTest, NineTenthsOfTheShapeIsNotEnoughAndOnePixelMoreIs) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  GraphicsBoard* board = blush->getGraphicsBoard();
  // The shape is the 50 x 20 block at columns 5-54, rows 5-24: 1000 pixels.
  for (int row = 5; row < 25; ++row) paintRow(board, 5, 50, row);
  // 20 rows of 45 pixels. As a float, 900 / 1000 is about 0.89999998, so the limit is not reached.
  EXPECT_EQ(paintedPixels(board), 900);
  EXPECT_FALSE(blush->getCurrMonsterGraphicsNotZeroPixel())
      << "900 of 1000 is just below 0.9 in single precision";

  // These five rows lie above the shape and add 300 painted pixels. If they counted, the total of
  // 1200 would pass easily.
  for (int row = 0; row < 5; ++row) paintRow(board, 0, 60, row);
  EXPECT_FALSE(blush->getCurrMonsterGraphicsNotZeroPixel()) << "paint beside the shape does not count";

  // Column 50 of row 5 is the first pixel of the shape still unpainted.
  paintRow(board, 50, 51, 5);
  EXPECT_TRUE(blush->getCurrMonsterGraphicsNotZeroPixel()) << "901 of 1000";
}

TEST_F(MonsterShaderTest, StrokesOnTheUpperHalfCoverAShapeThatIsOnlyTheUpperHalf) {
  // 20 x 20 picture centred on (300, 500): its top half is world y 500-510.
  MonsterShader* lips = addShader(MONSTER_TYPE_SHADER_23, "res/tools/top_half.png", BOARD_MODE_COLOR);
  // Ten strokes at y 500.5 to 509.5, each 20 pixels wide, give 200. If the mask were read upside
  // down, they would fall on the empty lower half and the coverage would fail.
  for (int k = 0; k < 10; ++k) strokeAcross(lips, 500.5f + k);
  EXPECT_EQ(paintedPixels(lips->getGraphicsBoard()), 200);
  EXPECT_TRUE(lips->getCurrMonsterGraphicsNotZeroPixel()) << "the painted rows are the shape's rows";
}

TEST_F(MonsterShaderTest, ShortMovesAccumulateUntilFiveUnits) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  const Vec2 start(280.5f, 500.5f);
  blush->setLastDrawPoint(start);
  // Four units are too short, so nothing is painted and the last point stays at the start. The
  // next move is therefore measured from there.
  EXPECT_FALSE(blush->DrawBoard(start + Vec2(4, 0)));
  EXPECT_EQ(blush->getLastDrawPoint(), start);
  EXPECT_EQ(paintedPixels(blush->getGraphicsBoard()), 0);
  EXPECT_TRUE(blush->DrawBoard(start + Vec2(6, 0)));
  // Had the last point moved on with the short step, only the 2 units from 4 to 6 would have been
  // left, and too short to paint.
  EXPECT_EQ(paintedPixels(blush->getGraphicsBoard()), 6) << "the whole 6-unit segment";
  EXPECT_EQ(blush->getLastDrawPoint(), start + Vec2(6, 0));

  EXPECT_FALSE(blush->DrawBoard({100, 100})) << "outside the picture";
  // Outside the picture nothing is painted, but the last point still follows.
  EXPECT_EQ(blush->getLastDrawPoint(), Vec2(100, 100));
  EXPECT_EQ(paintedPixels(blush->getGraphicsBoard()), 6);

  blush->setDrawing(false);
  EXPECT_FALSE(blush->DrawBoard(start));
}

// Many strokes may end on one blemish, so the shape has to be kept after the first check and not
// loaded again.
TEST_F(MonsterShaderTest, TheShapeIsReadOnceNotAtEveryStrokeEnd) {
  // The picture comes from a folder searched first, and is gone after the first check.
  const std::string copy = temp.file("first/res/tools/shape_1000.png");
  std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
  std::filesystem::copy_file(fixtureRoot() + "/res/tools/shape_1000.png", copy);
  // The temporary folder comes first, so the copy is found before the fixture's own file. The
  // brush is still found in the second folder.
  reef::FileUtils::instance().setSearchPaths({temp.file("first"), fixtureRoot()});
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  GraphicsBoard* board = blush->getGraphicsBoard();
  for (int row = 5; row < 25; ++row) paintRow(board, 5, 50, row);
  // This first check reads the shape. The 900 pixels painted so far are not enough.
  EXPECT_FALSE(blush->getCurrMonsterGraphicsNotZeroPixel());
  std::filesystem::remove(copy);
  // Leaves only lines logged from here on, so a failed load in the second check would show.
  reef::clearErrorLines();
  // Columns 50 and 51 bring the total to 902 of 1000, which passes.
  paintRow(board, 50, 52, 5);
  EXPECT_TRUE(blush->getCurrMonsterGraphicsNotZeroPixel());
  EXPECT_TRUE(reef::errorLines().empty());
}

// A picture without any shape pixels leaves nothing to measure the paint against, so the answer
// has to be false even though the mask is not empty.
TEST_F(MonsterShaderTest, AnEmptyShapeNeverCounts) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/clear.png", BOARD_MODE_COLOR);
  paintRow(blush->getGraphicsBoard(), 0, 4, 1);
  EXPECT_FALSE(blush->getCurrMonsterGraphicsNotZeroPixel());
}

// The same ten pixels are marked on both boards, so after the reset only the type can explain the
// difference: type 4 keeps its 10 and type 20 drops to 0.
TEST_F(MonsterShaderTest, TypeFourStartsAsAnEraserAndKeepsItsMaskOnReset) {
  MonsterShader* mask =
      addShader(MONSTER_TYPE_SHADER_4, "res/tools/shape_1000.png", BOARD_MODE_ERASER_WITH_PALETTE);
  MonsterShader* blush =
      addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR, "res/tools/dot.png", 2);
  EXPECT_FALSE(mask->isBrushMode());
  paintRow(mask->getGraphicsBoard(), 5, 15, 10);
  paintRow(blush->getGraphicsBoard(), 5, 15, 10);
  mask->initMonsterStatus();
  blush->initMonsterStatus();
  EXPECT_EQ(paintedPixels(mask->getGraphicsBoard()), 10);
  EXPECT_EQ(paintedPixels(blush->getGraphicsBoard()), 0);
}

TEST_F(MonsterShaderTest, SwitchingToTheEraserRubsPaintOff) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  for (int row = 10; row < 13; ++row) paintRow(blush->getGraphicsBoard(), 0, 60, row);
  // Three rows across the full width of 60 pixels.
  EXPECT_EQ(paintedPixels(blush->getGraphicsBoard()), 180);
  blush->SetBrushOrEraser(false);
  EXPECT_FALSE(blush->isBrushMode());
  // Rubs over the middle row only. The check asks for fewer pixels than before, not for an exact
  // number.
  paintRow(blush->getGraphicsBoard(), 0, 60, 11);
  EXPECT_LT(paintedPixels(blush->getGraphicsBoard()), 180);
  blush->SetBrushOrEraser(true);
  EXPECT_TRUE(blush->isBrushMode());

  // Without a brush picture the switch is ignored and the shader stays in brush mode.
  MonsterShader* bare =
      addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR, "NA", 2);
  bare->SetBrushOrEraser(false);
  EXPECT_TRUE(bare->isBrushMode()) << "no brush picture, no eraser";
}

TEST_F(MonsterShaderTest, AnOverlayLaysOneBoardPerNewColourAndMeasuresTheNewPicture) {
  // Colours of one shape: the pictures share their size.
  MonsterShader* mask = addShader(MONSTER_TYPE_SHADER_10, "res/tools/blemish.png", BOARD_MODE_OVERLAY);
  ASSERT_NE(mask->getOverlay(), nullptr);
  EXPECT_EQ(mask->getGraphicsBoard(), nullptr);
  EXPECT_EQ(mask->getOverlay()->boards().size(), 1u);
  // The entry with id 5 is new the first time and adds a board. Choosing it again must leave the
  // count at 2.
  mask->ChangeGraphicsBoard(5, true);
  mask->ChangeGraphicsBoard(5, true);
  EXPECT_EQ(mask->getOverlay()->boards().size(), 2u) << "the same colour twice lays one board";
  EXPECT_EQ(mask->getCoverageImageName(), "res/tools/top_half.png");
  EXPECT_TRUE(mask->isBrushMode());

  // Painting reaches the top board, and the coverage reads it against the new picture.
  GraphicsBoard* top = mask->getOverlay()->getLatestGraphicsBoard();
  // Ten rows of 20 pixels cover the upper half, which is the whole shape of the new picture.
  // Measured against the first picture the result would be about another shape.
  for (int k = 0; k < 10; ++k) strokeAcross(mask, 500.5f + k);
  EXPECT_EQ(paintedPixels(top), 200);
  EXPECT_TRUE(mask->getCurrMonsterGraphicsNotZeroPixel());

  // An unknown id is logged and must not add a board.
  mask->ChangeGraphicsBoard(999, true);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "ChangeGraphicsBoard", 900));
  EXPECT_EQ(mask->getOverlay()->boards().size(), 2u);
}

// Only an overlay changes the picture it is measured by; a single board ignores the chosen entry
// here.
TEST_F(MonsterShaderTest, ASingleBoardKeepsItsPictureWhenAColourIsChosen) {
  MonsterShader* blush = addShader(MONSTER_TYPE_SHADER_20, "res/tools/shape_1000.png", BOARD_MODE_COLOR);
  blush->ChangeGraphicsBoard(5, true);
  EXPECT_EQ(blush->getCoverageImageName(), "res/tools/shape_1000.png");
}

// Three failures with a line each: no picture named at all, a missing file for a single board, and
// a missing file for an overlay.
TEST_F(MonsterShaderTest, MissingPicturesLogTheirLines) {
  MonsterShader* none = addShader(MONSTER_TYPE_SHADER_20, "NA", BOARD_MODE_COLOR);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "InitGraphics", 808));
  // With no board there is nothing to paint or measure, and both calls must answer false.
  EXPECT_FALSE(none->DrawBoard({300, 500}));
  EXPECT_FALSE(none->getCurrMonsterGraphicsNotZeroPixel());

  addShader(MONSTER_TYPE_SHADER_20, "res/tools/missing.png", BOARD_MODE_COLOR, "res/tools/dot.png", 2);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "InitGraphics", 843));
  // The ids 2 and 3 keep these records apart from the first one.
  MonsterShader* overlay =
      addShader(MONSTER_TYPE_SHADER_10, "res/tools/missing.png", BOARD_MODE_OVERLAY, "res/tools/dot.png", 3);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "InitGraphics", 832));
  EXPECT_FALSE(overlay->DrawBoard({300, 500}));
}

}  // namespace
}  // namespace tool_testing
