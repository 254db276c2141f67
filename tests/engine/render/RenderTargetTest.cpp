/*
 * Draws bands of solid colour into small off-screen targets and compares single pixels read back
 * from them. World y points up while a flipped image counts rows from the top, so the row a test
 * expects depends on how the picture was read. Drawing goes between begin and end on the fixture's
 * one renderer, and the nesting tests check that an inner target or scissor hands back the state
 * it found.
 */
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "base/Log.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"

namespace reef {
namespace {

using Pixel = std::array<int, 4>;
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kClear{0, 0, 0, 0};

class RenderTargetTest : public testing::GLTestFixture {
 protected:
  // A solid band of colour in world space.
  static void drawBand(Renderer& renderer, const Rect& rect, Color3B color) {
    RefPtr<LayerColor> layer(LayerColor::create(Color4B(color, 255), rect.size.width, rect.size.height));
    layer->setPosition(rect.origin);
    layer->visit(renderer, Mat4::identity(), 0);
  }

  // A 4x4 target whose top row is red and the rest transparent.
  RefPtr<RenderTexture> redTopRow() {
    // The band covers world y 3 to 4, the highest row of a target four units tall. That is row 0
    // of a flipped image and row 3 of a raw one.
    RefPtr<RenderTexture> target(RenderTexture::create(4, 4));
    target->begin(*renderer);
    drawBand(*renderer, {0, 3, 4, 1}, Color3B::RED);
    target->end(*renderer);
    return target;
  }
};

TEST_F(RenderTargetTest, ReadBackPutsTheTopRowFirst) {
  RefPtr<RenderTexture> target = redTopRow();
  const Image flipped = target->newImage(*renderer);
  EXPECT_EQ(rgba(flipped, 0, 0), kRed);
  EXPECT_EQ(rgba(flipped, 3, 0), kRed);
  EXPECT_EQ(rgba(flipped, 0, 1), kClear);
  EXPECT_EQ(rgba(flipped, 0, 3), kClear);

  // Passing false leaves the rows in GL order, bottom first, so the same red row now has index 3.
  const Image raw = target->newImage(*renderer, false);
  EXPECT_EQ(rgba(raw, 0, 3), kRed);
  EXPECT_EQ(rgba(raw, 0, 0), kClear);
}

TEST_F(RenderTargetTest, ARectangleReadsInGLRowOrderAndTransparentPastTheTarget) {
  // The rectangle covers x -1 to 1 and y 2 to 4. Pixel (1, 1) of the part is therefore target
  // pixel (0, 3), which is red, while column 0 and row 2 lie outside the target.
  RefPtr<RenderTexture> target = redTopRow();
  // GL row 3 is the red top row; the rectangle starts one pixel left of the target.
  const Image part = renderer->readPixels(*target->getTarget(), -1, 2, 3, 3);
  ASSERT_EQ(part.width(), 3);
  ASSERT_EQ(part.height(), 3);
  EXPECT_EQ(rgba(part, 0, 1), kClear);  // left of the target
  EXPECT_EQ(rgba(part, 1, 1), kRed);
  EXPECT_EQ(rgba(part, 2, 1), kRed);
  EXPECT_EQ(rgba(part, 1, 0), kClear);  // GL row 2
  EXPECT_EQ(rgba(part, 1, 2), kClear);  // above the target
  const Image outside = renderer->readPixels(*target->getTarget(), 10, 10, 2, 2);
  EXPECT_EQ(rgba(outside, 0, 0), kClear);
}

TEST_F(RenderTargetTest, ItsSpriteShowsTheDrawingUprightAndAPlainSpriteUpsideDown) {
  RefPtr<RenderTexture> source = redTopRow();
  RefPtr<RenderTexture> shown(RenderTexture::create(4, 4));
  RefPtr<RenderTexture> plain(RenderTexture::create(4, 4));

  // (2, 2) is the middle of a 4x4 target, so the sprite covers it exactly and rows can be compared
  // one to one.
  source->setPosition(2, 2);
  shown->begin(*renderer);
  source->visit(*renderer, Mat4::identity(), 0);
  shown->end(*renderer);
  EXPECT_EQ(rgba(shown->newImage(*renderer), 1, 0), kRed);
  EXPECT_EQ(rgba(shown->newImage(*renderer), 1, 3), kClear);

  // A target's texture holds its bottom row first, but a plain sprite takes the first row as the
  // top. The red row therefore lands at the bottom, in image row 3.
  RefPtr<Sprite> unflipped(Sprite::createWithTexture(source->getTexture()));
  unflipped->setPosition(2, 2);
  plain->begin(*renderer);
  unflipped->visit(*renderer, Mat4::identity(), 0);
  plain->end(*renderer);
  EXPECT_EQ(rgba(plain->newImage(*renderer), 1, 3), kRed);
  EXPECT_EQ(rgba(plain->newImage(*renderer), 1, 0), kClear);
}

TEST_F(RenderTargetTest, NestedTargetsKeepTheirOwnPixels) {
  RefPtr<RenderTexture> outer(RenderTexture::create(8, 8));
  RefPtr<RenderTexture> inner(RenderTexture::create(4, 4));
  // The two clear colours differ, so a clear that reached the wrong target would show in the
  // checks below.
  outer->beginWithClear(*renderer, {0, 1, 0, 1});
  inner->beginWithClear(*renderer, {1, 0, 0, 1});
  inner->end(*renderer);
  // Back in the outer target with its own size: this band spans all 8 columns.
  drawBand(*renderer, {0, 0, 8, 1}, Color3B::BLUE);
  outer->end(*renderer);

  const Image outerImage = outer->newImage(*renderer);
  EXPECT_EQ(rgba(outerImage, 0, 0), kGreen);
  EXPECT_EQ(rgba(outerImage, 7, 6), kGreen);
  // The blue band lies at world y 0 to 1, which is the last row of the flipped image. Column 7 is
  // blue only if the outer size came back after the inner target ended.
  EXPECT_EQ(rgba(outerImage, 7, 7), kBlue);
  EXPECT_EQ(rgba(inner->newImage(*renderer), 3, 3), kRed);
}

TEST_F(RenderTargetTest, ASnapshotInsideAFrameRestoresTheFramesViewport) {
  auto context = testing::sharedHeadlessContext();
  const int width = context->pixelWidth(), height = context->pixelHeight();
  RefPtr<RenderTexture> snapshot(RenderTexture::create(4, 4));

  renderer->setClearColor({0, 0, 0, 1});
  // The projection maps one unit to one pixel, so the band below should fill the whole frame.
  renderer->beginFrame(width, height, Mat4::orthographic(0, width, 0, height, -1, 1));
  snapshot->beginWithClear(*renderer, {1, 0, 0, 1});
  snapshot->end(*renderer);
  // Had the snapshot's 4x4 viewport stayed in force, this band would miss the far corner checked
  // below.
  drawBand(*renderer, {0, 0, static_cast<float>(width), static_cast<float>(height)}, Color3B::BLUE);
  renderer->endFrame();

  const Image frame = renderer->readFramebuffer();
  ASSERT_EQ(frame.width(), width);
  EXPECT_EQ(rgba(frame, 0, 0), kBlue);
  EXPECT_EQ(rgba(frame, width - 1, height - 1), kBlue);
  EXPECT_EQ(rgba(snapshot->newImage(*renderer), 0, 0), kRed);
}

TEST_F(RenderTargetTest, ClearWorksInsideAndOutsideBegin) {
  RefPtr<RenderTexture> target(RenderTexture::create(2, 2));
  target->clear(*renderer, {0, 0, 0, 1});
  EXPECT_EQ(rgba(target->newImage(*renderer), 1, 1), (Pixel{0, 0, 0, 255}));
  target->begin(*renderer);
  drawBand(*renderer, {0, 0, 2, 2}, Color3B::RED);
  // The clear must take effect after the band drawn before it. A band still waiting in a batch and
  // drawn later would leave the target red.
  target->clear(*renderer, {0, 0, 0, 0});
  target->end(*renderer);
  EXPECT_EQ(rgba(target->newImage(*renderer), 0, 0), kClear);
}

TEST_F(RenderTargetTest, SavesPngThatLoadsBackTheSame) {
  RefPtr<RenderTexture> target = redTopRow();
  const std::string path = ::testing::TempDir() + "render_target_test.png";
  ASSERT_TRUE(target->saveToFile(*renderer, path));
  Image loaded;
  ASSERT_TRUE(loaded.initWithFile(path));
  EXPECT_EQ(rgba(loaded, 2, 0), kRed);
  EXPECT_EQ(rgba(loaded, 2, 3), kClear);
}

TEST_F(RenderTargetTest, InvalidSizeFailsWithOneErrorLine) {
  // Lines may already have been logged, so the test compares counts instead of expecting exactly
  // one.
  const size_t before = errorLines().size();
  EXPECT_EQ(RenderTexture::create(0, 16), nullptr);
  EXPECT_EQ(errorLines().size(), before + 1);
}

TEST_F(RenderTargetTest, ScissorClipsAndNestsInsideItsParent) {
  RefPtr<RenderTexture> target(RenderTexture::create(8, 8));
  target->begin(*renderer);
  renderer->pushScissor({2, 2, 4, 4});
  // The parent spans x 2 to 6 and y 2 to 6, so the overlap is x 4 to 6 and y 2 to 6. Pixels (4, 3)
  // and (5, 5) are inside, and (6, 5) and (5, 6) are just past its edges.
  renderer->pushScissor({4, 0, 8, 8});  // cut to x 4..6 by the parent
  drawBand(*renderer, {0, 0, 8, 8}, Color3B::RED);
  renderer->popScissor();
  renderer->popScissor();
  // With both scissors popped, this row below the clipped area must be drawn again, which pixel
  // (0, 0) shows.
  drawBand(*renderer, {0, 0, 8, 1}, Color3B::BLUE);
  target->end(*renderer);
  // Read without flipping, so pixel y equals world y in the checks.
  const Image image = target->newImage(*renderer, false);
  EXPECT_EQ(rgba(image, 3, 3), kClear);
  EXPECT_EQ(rgba(image, 4, 3), kRed);
  EXPECT_EQ(rgba(image, 5, 5), kRed);
  EXPECT_EQ(rgba(image, 6, 5), kClear);
  EXPECT_EQ(rgba(image, 5, 6), kClear);
  EXPECT_EQ(rgba(image, 0, 0), kBlue);
}

}  // namespace
}  // namespace reef
