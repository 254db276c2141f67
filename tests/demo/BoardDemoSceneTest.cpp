/*
 * Plays the board demo from start to end through dispatched touches and checks both its numbers
 * (coverage, board counts, current tool) and its rendered pixels. SetUp starts the demo and keeps
 * the running scene; face() turns sheet positions into design points, which drag() sends as one
 * finger's strokes and tap() uses to press a button found by name. Strokes go to whichever tool
 * was tapped last, so the order of taps and drags matters. The first test paints with the tools,
 * then erases and undoes; the second clears and paints again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BoardDemoScene.h"
#include "game/boards/BoardTestSupport.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"

namespace board_testing {
namespace {

using reef::Image;
using reef::Vec2;
using Tool = BoardDemoScene::Tool;

// Drives the demo through real touches, as the mouse does, and renders it
// into a 640 x 960 picture (saved to $LAGOONA_SCREENSHOT_DIR/board_demo.png
// when that is set).
class BoardDemoSceneTest : public BoardTest {
 protected:
  // The base set-up runs first, then the demo, and only then is there a running scene to fetch. A
  // failed assertion here keeps the test body from running with a null scene.
  void SetUp() override {
    BoardTest::SetUp();
    runBoardDemo();
    scene = dynamic_cast<BoardDemoScene*>(reef::Director::instance().getRunningScene());
    ASSERT_NE(scene, nullptr);
  }

  // A point of the face map (drawing-sheet pixels, y down) in design space.
  Vec2 face(float sheetX, float sheetY) const {
    // The sheet counts y downwards and the node upwards, so y is flipped within the picture's
    // height. For face(188, 228) the local point is x = 188 - 131 = 57 and y = height - (228 - 54)
    // = height - 174.
    reef::Sprite* picture = scene->boardOf(Tool::Blush)->native_sprite();
    const float height = picture->getContentSize().height;
    return picture->convertToWorldSpace({sheetX - kBodySheetX, height - (sheetY - kBodySheetY)});
  }

  // Needs at least one point. A single point sends Began and Ended with no move between them,
  // which is how tap() presses a button.
  void drag(const std::vector<Vec2>& points) {
    auto& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(reef::TouchPhase::Began, 1, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
      const Vec2 from = points[i - 1], to = points[i];
      // About one move for each 6 units, so a 60 unit stretch gives 10 moves. The minimum of 1
      // makes sure a shorter stretch still reaches its end point.
      const int steps = std::max(1, static_cast<int>(from.distance(to) / 6));
      for (int s = 1; s <= steps; ++s) {
        dispatcher.dispatchTouch(reef::TouchPhase::Moved, 1,
                                 from + (to - from) * (static_cast<float>(s) / steps));
      }
    }
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, 1, points.back());
  }

  // A missing button is a fatal failure, but it leaves only this helper; the calling test runs on.
  void tap(const std::string& name) {
    reef::Node* button = scene->getChildByName(name);
    ASSERT_NE(button, nullptr) << name;
    const reef::Size size = button->getContentSize();
    drag({button->convertToWorldSpace({size.width / 2, size.height / 2})});
  }

  Image render() { return drawIntoTarget(*scene, 640, 960); }

  // Window pixel of a design point in the rendered picture (top row first).
  static reef::Color4B pixelAt(const Image& image, Vec2 point) {
    // Design y grows upwards while image rows grow downwards: y = 0 reads row 959, the bottom one.
    return image.pixel(static_cast<int>(point.x), 959 - static_cast<int>(point.y));
  }

  static constexpr float kBodySheetX = 131, kBodySheetY = 54;
  BoardDemoScene* scene = nullptr;
};

TEST_F(BoardDemoSceneTest, PaintsRubsUndoesAndRendersOnTheHeroine) {
  ASSERT_NE(scene->boardOf(Tool::Clay), nullptr) << "the heroine's art is in the asset tree";
  EXPECT_TRUE(reef::errorLines().empty());
  EXPECT_EQ(scene->currentTool(), Tool::Clay);
  const Image before = render();
  const Vec2 leftCheek = face(188, 228), chin = face(260, 262);
  EXPECT_GT(pixelAt(before, chin).g, pixelAt(before, chin).r) << "the mint clay covers her face at first";

  // Rub most of the clay off, row by row, leaving it on her right cheek and jaw.
  for (float y = 112; y <= 272; y += 8) drag({face(160, y), face(y < 212 ? 362 : 292, y)});
  EXPECT_GT(scene->coveragePercent(Tool::Clay), 50);

  tap("Button_blush");
  EXPECT_EQ(scene->currentTool(), Tool::Blush);
  // Seven strokes 60 wide on each cheek, at y = 212, 217 and so on up to 242.
  for (float x : {188.f, 332.f}) {
    for (float y = 212; y <= 244; y += 5) drag({face(x - 30, y), face(x + 30, y)});
  }
  tap("Button_eyeshadow");
  tap("Button_colour_2");
  for (float x : {214.f, 306.f}) {
    for (float y = 128; y <= 158; y += 5) drag({face(x - 40, y), face(x + 40, y)});
  }
  tap("Button_lips");
  tap("Button_colour_0");
  drag({face(236, 228), face(284, 228), face(284, 238), face(236, 238)});
  tap("Button_hair");
  tap("Button_colour_3");
  for (float y = 80; y <= 330; y += 14) drag({face(130, y), face(175, y + 10)});
  tap("Button_colour_4");
  for (float y = 90; y <= 330; y += 14) drag({face(345, y), face(390, y + 10)});

  EXPECT_GT(scene->coveragePercent(Tool::Blush), 20);
  EXPECT_GT(scene->coveragePercent(Tool::Eyeshadow), 10);
  EXPECT_GT(scene->coveragePercent(Tool::Lips), 50);
  EXPECT_GT(scene->coveragePercent(Tool::Hair), 5);
  // No hair is stroked between tapping the hair button and choosing colour 3, yet the first colour
  // counts as a board.
  EXPECT_EQ(scene->hairOverlay()->boards().size(), 3u) << "the first colour, aqua and yellow";

  const Image after = render();
  EXPECT_NE(pixelAt(after, leftCheek), pixelAt(before, leftCheek));
  EXPECT_LT(pixelAt(after, chin).g, pixelAt(before, chin).g) << "skin shows where the clay was rubbed off";
  if (const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(after.saveToFile(std::string(folder) + "/board_demo.png"));
  }

  // The eraser takes blush away; undo puts it back exactly.
  tap("Button_blush");
  // Measured with blush chosen again and before the eraser touches it, so this is the value undo
  // has to bring back.
  const int painted = scene->coveragePercent(Tool::Blush);
  tap("Button_eraser");
  drag({face(160, 228), face(360, 228)});
  EXPECT_LT(scene->coveragePercent(Tool::Blush), painted);
  tap("Button_undo");
  EXPECT_EQ(scene->coveragePercent(Tool::Blush), painted);
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(BoardDemoSceneTest, ClearingSlowlyEmptiesEveryBoardAndTheHairStack) {
  ASSERT_NE(scene->boardOf(Tool::Clay), nullptr);
  drag({face(200, 200), face(320, 200)});
  tap("Button_hair");
  drag({face(130, 120), face(175, 140)});
  // Coverage has to be above zero first, or the zero after clearing would prove nothing.
  ASSERT_GT(scene->coveragePercent(Tool::Clay), 0);

  tap("Button_clear");
  // Clearing is spread over frames, so the result is read only after 90 of them have run.
  runFrames(90);
  EXPECT_EQ(scene->coveragePercent(Tool::Clay), 0);
  EXPECT_TRUE(scene->hairOverlay()->boards().empty());
  // The next hair stroke lays a fresh board in the chosen colour.
  drag({face(130, 120), face(175, 140)});
  EXPECT_EQ(scene->hairOverlay()->boards().size(), 1u);
  EXPECT_GT(scene->coveragePercent(Tool::Hair), 0);
}

}  // namespace
}  // namespace board_testing
