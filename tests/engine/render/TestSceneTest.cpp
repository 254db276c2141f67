// A small scene with the main kinds of render node, drawn the way the
// director draws a frame; its picture is kept as docs/screenshots/render_test.png
// (set LAGOONA_SCREENSHOT_DIR to write it there).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GLTestFixture.h"
#include "render/DrawNode.h"
#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/NodeGrid.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace reef {
namespace {

// The design size and the frame size are both taken from these, so one design unit is one pixel in
// the checks.
constexpr int kWidth = 320, kHeight = 480;
constexpr const char* kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

// Paints an antialiased ellipse (straight colour) over the image.
void paintEllipse(Image& image, float cx, float cy, float rx, float ry, Color4B colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Measured from the pixel's centre and divided by the radii, so a length of 1 is the border.
      // Both radii must be above zero.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // Turns that length into a rough distance in pixels to the border, positive inside. Adding
      // 0.5 below makes a ramp one pixel wide: with both radii 12, a pixel centre 12 away gets
      // half coverage and one 12.5 away gets none.
      const float edge = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
      const float coverage = std::clamp(edge + 0.5f, 0.0f, 1.0f) * colour.a / 255.0f;
      if (coverage <= 0) continue;
      const Color4B old = image.pixel(x, y);
      auto mix = [&](uint8_t src, uint8_t dst) {
        // The coverage already includes the colour's alpha. For example, 255 over 60 at coverage
        // 0.5 gives 157.5, rounded to 158.
        return static_cast<uint8_t>(std::lround(src * coverage + dst * (1 - coverage)));
      };
      image.setPixel(x, y,
                     {mix(colour.r, old.r), mix(colour.g, old.g), mix(colour.b, old.b),
                      static_cast<uint8_t>(std::lround(255 * coverage + old.a * (1 - coverage)))});
    }
  }
}

// A round friendly fish: outline, two-tone body, big eye.
Image fishPicture() {
  // Painted back to front, each ellipse over the earlier ones. The tail and body fills have radii
  // 4 smaller than their outline ellipses, which leaves a dark rim. Image y grows downwards, so
  // the paler belly at y 58 sits below the middle.
  Image image(120, 90);
  const Color4B outline{60, 40, 90, 255};
  paintEllipse(image, 22, 45, 20, 30, outline);
  paintEllipse(image, 22, 45, 16, 26, {255, 190, 120, 255});
  paintEllipse(image, 68, 45, 48, 40, outline);
  paintEllipse(image, 68, 45, 44, 36, {255, 140, 130, 255});
  paintEllipse(image, 70, 58, 36, 20, {255, 180, 170, 255});
  paintEllipse(image, 88, 38, 15, 15, outline);
  paintEllipse(image, 88, 38, 12, 12, {255, 255, 255, 255});
  paintEllipse(image, 91, 40, 6, 7, outline);
  paintEllipse(image, 93, 37, 2, 2, {255, 255, 255, 255});
  return image;
}

class TestSceneTest : public testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    Director::instance().setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
    // The scene is held by a reference, while grid, fish and title are plain pointers into its
    // tree and are valid only until the scene is released.
    scene = RefPtr<Scene>(Scene::create());
    grid = NodeGrid::create();
    scene->addChild(grid);
    grid->addChild(LayerColor::create({150, 220, 230, 255}), 0);

    DrawNode* bubbles = DrawNode::create();
    // A fixed seed places the bubbles the same way on every run, so the pixel checks do not depend
    // on chance.
    std::srand(3);
    for (int i = 0; i < 14; ++i) {
      const Vec2 at(static_cast<float>(std::rand() % kWidth), static_cast<float>(std::rand() % kHeight));
      bubbles->drawDot(at, 6.0f + static_cast<float>(std::rand() % 10), {1, 1, 1, 0.45f});
    }
    // Added after the dots, so the opaque sand covers any bubble below y 60. Its colour becomes
    // 250, 230, 179 in bytes, the value the test expects.
    bubbles->drawSolidRect({0, 0}, {kWidth, 60}, {0.98f, 0.9f, 0.7f, 1});
    grid->addChild(bubbles, 1);

    RefPtr<Texture2D> texture(Texture2D::createWithImage(fishPicture()));
    fish = Sprite::createWithTexture(texture.get());
    fish->setPosition(kWidth * 0.5f, kHeight * 0.45f);
    fish->setScale(1.4f);
    grid->addChild(fish, 2);

    title = Label::createWithTTF("Lagoona", kFont, 56, {kWidth, 0}, TextHAlignment::CENTER);
    title->setTextColor({250, 110, 120, 255});
    title->setPosition(kWidth * 0.5f, kHeight * 0.8f);
    grid->addChild(title, 3);
    Label* caption = Label::createWithTTF("A picture book under the sea", kFont, 22, {kWidth - 40, 0},
                                          TextHAlignment::CENTER);
    caption->setTextColor({60, 40, 90, 255});
    caption->setPosition(kWidth * 0.5f, kHeight * 0.7f);
    grid->addChild(caption, 3);
  }

  void TearDown() override {
    // The nodes are released before the fixture's own teardown runs.
    scene.reset();
    GLTestFixture::TearDown();
    // The director is a singleton that outlives this test, so its design size must not stay at 320
    // by 480.
    Director::instance().setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
  }

  // Runs one whole frame by hand. The picture also stays in the framebuffer, where a later save
  // can pick it up.
  Image drawFrame() {
    renderer->beginFrame(kWidth, kHeight, Director::instance().getProjection());
    scene->visit(*renderer, Mat4::identity(), 0);
    renderer->endFrame();
    return renderer->readFramebuffer();
  }

  RefPtr<Scene> scene;
  NodeGrid* grid = nullptr;
  Sprite* fish = nullptr;
  Label* title = nullptr;
};

TEST_F(TestSceneTest, ShowsLayerSpriteLabelAndRipple) {
  const Image flat = drawFrame();
  // Image rows run top down: design y = kHeight - 1 - row.
  EXPECT_EQ(rgba(flat, 2, 2), (std::array<int, 4>{150, 220, 230, 255}));
  EXPECT_EQ(rgba(flat, 160, kHeight - 1 - 10), (std::array<int, 4>{250, 230, 179, 255}));
  // The fish's centre is at x 160, design y 216, which is row 263. This pixel is 10 to the left
  // and 20 rows below it, on the body and clear of the eye. The blue background would fail both
  // colour limits.
  const Color4B body = flat.pixel(kWidth / 2 - 10, kHeight - 1 - static_cast<int>(kHeight * 0.45f) + 20);
  EXPECT_GT(body.r, 240);
  EXPECT_LT(body.g, 200);
  int ink = 0;
  for (int x = 0; x < kWidth; ++x) {
    const Color4B p = flat.pixel(x, kHeight - 1 - static_cast<int>(kHeight * 0.8f));
    // Picks out the title's pink along the row through its middle. The background and the white
    // bubbles have too much green to count.
    if (p.r > 240 && p.g < 140) ++ink;
  }
  EXPECT_GT(ink, 20);

  grid->runRipple(Ripple3D::create(1.0f, {50, 50}, {kWidth * 0.5f, kHeight * 0.5f}, 800, 3, 30));
  // The ripple is stepped by hand, without the director's loop or a clock, so the distorted frame
  // does not depend on timing.
  grid->getRipple()->step(0.12f);
  const Image rippled = drawFrame();
  int moved = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // A difference above 30 ignores small rounding changes. The frame has 153600 pixels, and
      // more than 1000 of them must change.
      if (std::abs(flat.pixel(x, y).r - rippled.pixel(x, y).r) > 30) ++moved;
    }
  }
  EXPECT_GT(moved, 1000);

  const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
  const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + "render_test.png";
  // Saves the rippled frame, because that was the last one drawn. This has to come before the
  // frame below replaces it.
  EXPECT_TRUE(renderer->saveFramebuffer(path));

  // With the grid effect removed, the middle pixel, where the ripple was centred, must match the
  // flat frame again.
  grid->setGrid(nullptr);
  const Image restored = drawFrame();
  EXPECT_EQ(rgba(restored, 160, 240), rgba(flat, 160, 240));
}

}  // namespace
}  // namespace reef
