// Draws the fixture layout with every widget kind at the 640 x 960 design
// size and checks its pixels; the picture is kept as
// docs/screenshots/ui_widgets.png (set LAGOONA_SCREENSHOT_DIR to write it there).
#include <array>
#include <cstdlib>
#include <string>

#include "engine/ui/UiTestSupport.h"
#include "render/RenderTarget.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/ScrollView.h"

namespace {

using reef::Image;
using reef::Node;
using reef::RefPtr;
using reef::RenderTarget;
using namespace reef::ui;

constexpr int kWidth = 640, kHeight = 960;
using Pixel = std::array<int, 4>;

// Draws the whole scene into an off-screen target and reads single pixels back. The tests change a
// widget and call draw() again with no frame run in between, so a change has to show in the very
// next visit of the scene.
class WidgetRenderTest : public reef::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = LayoutLoader::createNode("widgets.csb");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    target = RefPtr<RenderTarget>(RenderTarget::create(kWidth, kHeight));
    ASSERT_TRUE(target);
  }

  Image draw() {
    renderer->pushTarget(target.get());
    // Starts from opaque black, so a pixel that nothing covers has a known value and no earlier
    // draw shows through.
    renderer->clearTarget({0, 0, 0, 1});
    scene()->visit(*renderer, reef::Mat4::identity(), 0);
    renderer->popTarget();
    return renderer->readPixels(*target);
  }

  // A pixel at design coordinates (origin bottom-left).
  static Pixel at(const Image& image, int x, int y) { return rgba(image, x, kHeight - 1 - y); }

  // Compares channel by channel. The small default absorbs rounding in the drawing; the 40 used
  // with EXPECT_FALSE asks for a clearly different colour.
  static bool near(Pixel a, Pixel b, int tolerance = 3) {
    for (int i = 0; i < 4; ++i) {
      if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
  }

  Node* root = nullptr;
  RefPtr<RenderTarget> target;
};

TEST_F(WidgetRenderTest, EveryWidgetKindDraws) {
  const Image image = draw();
  const Pixel blocker{120, 200, 220, 255};
  EXPECT_EQ(at(image, 4, 940), blocker) << "the panel's background colour";
  EXPECT_TRUE(near(at(image, 110, 585), {255, 138, 128, 255})) << "the OK button's picture";
  EXPECT_TRUE(near(at(image, 390, 585), {184, 176, 200, 255})) << "the disabled button's picture";
  EXPECT_TRUE(near(at(image, 200, 475), {127, 219, 202, 255})) << "the filled part of the bar";
  // The bar covers x 120-520; 60 % of its 400 points ends the fill at 120 + 240 = 360, between the
  // samples at 200 and 450.
  const Pixel unfilled = at(image, 450, 475);
  EXPECT_FALSE(near(unfilled, {127, 219, 202, 255}, 40)) << "60 % leaves the right end empty";
  EXPECT_NE(unfilled, blocker) << "the track behind the bar shows there";
  EXPECT_TRUE(near(at(image, 170, 300), {255, 226, 122, 255}, 6)) << "the first list entry";
  EXPECT_EQ(at(image, 140, 20), blocker) << "the list clips the entry below its bottom edge";

  // The ink of the title and of the digit label's cells (the dark outline colour).
  auto inkAlong = [&](int x0, int x1, int y) {
    // Counts dark, bluish pixels along one row. The panel's (120, 200, 220) fails the red and
    // green limits, so plain background adds nothing.
    int ink = 0;
    for (int x = x0; x < x1; ++x) {
      const Pixel p = at(image, x, y);
      if (p[0] < 120 && p[1] < 100 && p[2] > 80) ++ink;
    }
    return ink;
  };
  EXPECT_GT(inkAlong(200, 440, 830), 10) << "the title";
  EXPECT_GT(inkAlong(420, 540, 360), 10) << "the digits";
  EXPECT_EQ(inkAlong(420, 540, 400), 0) << "nothing above the digits";

  const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
  // TempDir already ends with a separator, so a slash is added only after the folder from the
  // environment.
  const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + "ui_widgets.png";
  EXPECT_TRUE(image.saveToFile(path)) << path;
}

TEST_F(WidgetRenderTest, APressedButtonShowsItsPressedPictureZoomed) {
  const Image normal = draw();
  touch(reef::TouchPhase::Began, {180, 600});
  // Drawn while the finger is still down; after the release the same point must match the normal
  // picture again.
  const Image pressed = draw();
  EXPECT_TRUE(near(at(pressed, 110, 585), {224, 100, 92, 255})) << "the pressed picture";
  // The 200-point picture spans x 80-280; zoomed by 10 % it spans 70-290.
  EXPECT_EQ(at(normal, 75, 600), (Pixel{120, 200, 220, 255}));
  EXPECT_NE(at(pressed, 75, 600), (Pixel{120, 200, 220, 255}));
  touch(reef::TouchPhase::Ended, {180, 600});
  EXPECT_EQ(at(draw(), 110, 585), at(normal, 110, 585));
}

TEST_F(WidgetRenderTest, ScrollingMovesTheEntriesUnderTheClip) {
  auto* list = dynamic_cast<ScrollView*>(seekNodeByName(root, "ScrollView_submenu"));
  ASSERT_NE(list, nullptr);
  const Pixel before = at(draw(), 140, 290);
  list->jumpToBottom();
  // The same screen point as before the jump: the list itself stays put, so a different pixel
  // means its content moved.
  const Pixel after = at(draw(), 140, 290);
  EXPECT_NE(before, after);
}

TEST_F(WidgetRenderTest, LoadingBarFillsFromEitherEnd) {
  auto* bar = dynamic_cast<LoadingBar*>(seekNodeByName(root, "LoadingBar_jindutiao"));
  ASSERT_NE(bar, nullptr);
  const Pixel fill{127, 219, 202, 255};
  // The bar spans x 120-520.
  bar->setPercent(25);
  // 25 % is 100 points, so the fill covers x 120-220: 200 lies inside and 240 outside.
  Image image = draw();
  EXPECT_TRUE(near(at(image, 200, 475), fill));
  EXPECT_FALSE(near(at(image, 240, 475), fill, 40));
  bar->setDirection(LoadingBar::Direction::Right);
  // The fill now grows from the right end and covers x 420-520, so 440 is inside and 200 outside.
  image = draw();
  EXPECT_FALSE(near(at(image, 200, 475), fill, 40));
  EXPECT_TRUE(near(at(image, 440, 475), fill));
  bar->setPercent(0);
  EXPECT_FALSE(near(at(draw(), 440, 475), fill, 40));
}

TEST_F(WidgetRenderTest, OpacityAndColourReachThePictures) {
  auto* bar = dynamic_cast<LoadingBar*>(seekNodeByName(root, "LoadingBar_jindutiao"));
  ASSERT_NE(bar, nullptr);
  seekNodeByName(root, "Panel_gauge")->setOpacity(0);
  const Pixel hidden = at(draw(), 200, 475);
  EXPECT_EQ(hidden, (Pixel{120, 200, 220, 255})) << "a transparent panel hides its bar (cascade)";
  // Back to full opacity, or the bar would stay hidden and the tint could not be seen.
  seekNodeByName(root, "Panel_gauge")->setOpacity(255);
  bar->setColor({255, 0, 0});
  const Pixel tinted = at(draw(), 200, 475);
  // The tint multiplies the picture's colour: red keeps 127 x 255 / 255 = 127, while green and
  // blue times 0 give 0.
  EXPECT_TRUE(near(tinted, {127, 0, 0, 255}));
}

}  // namespace
