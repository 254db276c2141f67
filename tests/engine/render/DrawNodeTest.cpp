/*
 * Draws shapes into small render textures and reads single pixels back to see how often each was
 * covered. Translucent or multiplying colours make this visible, because a pixel covered twice
 * ends with a different value from one covered once. The tests also check that opacity scales the
 * colour and that clearing a node removes its geometry.
 */
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "render/DrawNode.h"
#include "render/RenderTexture.h"

namespace reef {
namespace {

class DrawNodeTest : public testing::GLTestFixture {
 protected:
  // Starting to draw must keep what the target holds: the mask test relies on its white clear
  // still being there.
  Image drawInto(RenderTexture* target, DrawNode* node) {
    target->begin(*renderer);
    node->visit(*renderer, Mat4::identity(), 0);
    target->end(*renderer);
    return target->newImage(*renderer, false);
  }
};

// The slow clear of a painting mask multiplies every pixel inside a circle
// by the dot's alpha: each pixel must be covered exactly once.
TEST_F(DrawNodeTest, AMultiplyingDotScalesInsideOnceAndLeavesTheCorners) {
  RefPtr<RenderTexture> mask(RenderTexture::create(32, 32));
  mask->clear(*renderer, {1, 1, 1, 1});
  RefPtr<DrawNode> dot(DrawNode::create());
  dot->setBlendFunc({GL_ZERO, GL_SRC_ALPHA});
  // The sampled square reaches at most 9.5 x 1.41 = 13.4 from the centre, inside the radius of 16,
  // while the corner pixels are about 21.9 away. One multiplication gives 255 x 0.5, about 128; a
  // second would give 64.
  dot->drawDot({16, 16}, 16, {0, 0, 0, 0.5f});
  const Image image = drawInto(mask.get(), dot.get());
  for (int y = 6; y < 26; ++y) {
    for (int x = 6; x < 26; ++x) {
      ASSERT_NEAR(image.pixel(x, y).a, 128, 1) << x << "," << y;
    }
  }
  EXPECT_EQ(image.pixel(0, 0).a, 255);
  EXPECT_EQ(image.pixel(31, 31).a, 255);
}

TEST_F(DrawNodeTest, TranslucentShapesDoNotDarkenWhereTrianglesMeet) {
  RefPtr<RenderTexture> target(RenderTexture::create(32, 32));
  RefPtr<DrawNode> node(DrawNode::create());
  node->drawSegment({4, 16}, {28, 16}, 6, {1, 0, 0, 0.5f});
  // An L-shaped (concave) polygon.
  node->drawSolidPoly({{2, 2}, {14, 2}, {14, 6}, {6, 6}, {6, 12}, {2, 12}}, {0, 0, 1, 0.5f});
  const Image image = drawInto(target.get(), node.get());
  // Alpha 0.5 drawn once is 128; where two triangles overlapped it would be about 191.
  for (int x = 2; x < 30; ++x) ASSERT_NEAR(image.pixel(x, 16).a, 128, 1) << x;
  EXPECT_NEAR(image.pixel(10, 4).b, 128, 1);
  EXPECT_NEAR(image.pixel(4, 8).b, 128, 1);
  EXPECT_EQ(image.pixel(10, 8).a, 0);  // the notch of the L stays empty
}

TEST_F(DrawNodeTest, OpacityScalesAndClearEmpties) {
  RefPtr<RenderTexture> target(RenderTexture::create(8, 8));
  RefPtr<DrawNode> node(DrawNode::create());
  node->drawSolidRect({0, 0}, {8, 8}, {0, 1, 0, 1});
  // 51 / 255 is 0.2, so full green comes out as 51.
  node->setOpacity(51);
  EXPECT_NEAR(drawInto(target.get(), node.get()).pixel(4, 4).g, 51, 1);
  node->clear();
  EXPECT_EQ(node->vertexCount(), 0u);
  // The target still holds the green from the first draw, which would hide whether the emptied
  // node draws anything.
  target->clear(*renderer, {0, 0, 0, 0});
  EXPECT_EQ(drawInto(target.get(), node.get()).pixel(4, 4).a, 0);
}

}  // namespace
}  // namespace reef
