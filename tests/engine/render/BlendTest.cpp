/*
 * Draws one flat quad over a cleared offscreen target for each blend function and compares a pixel
 * read back with a result worked out by hand. Colours are given straight, while the target holds
 * them premultiplied: solidQuad converts the vertex colours itself and clearTarget converts the
 * clear colour. Each case takes the same path of push, clear, draw, pop and read. A last test
 * checks the clearing on its own, since the blend results build on it.
 */
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "render/RenderTarget.h"

namespace reef {
namespace {

using testing::GLTestFixture;

// Corners go minimum y first, left before right. The texture coordinate v is 1 at minY and 0 at
// maxY, so it runs against y. The colour is premultiplied once for all four corners: (0, 0, 0,
// 0.6) becomes (0, 0, 0, 153).
QuadVertices solidQuad(const Rect& rect, const Color4F& straight) {
  const Color4B color = premultipliedColor(straight);
  QuadVertices quad;
  quad[0] = {rect.minX(), rect.minY(), 0, 0, 1, color};
  quad[1] = {rect.maxX(), rect.minY(), 0, 1, 1, color};
  quad[2] = {rect.minX(), rect.maxY(), 0, 0, 0, color};
  quad[3] = {rect.maxX(), rect.maxY(), 0, 1, 0, color};
  return quad;
}

struct BlendCase {
  // Also becomes part of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  BlendFunc blend;
  Color4F destination;          // straight, cleared first
  Color4F source;               // straight, drawn over it
  std::array<int, 4> expected;  // premultiplied result
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BlendCase; without it failures would print raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BlendFunctionTest : public GLTestFixture, public ::testing::WithParamInterface<BlendCase> {};

// The four blends the painting boards rely on. Destination (0.4, 0.8, 0.2, 1)
// is (102, 204, 51, 255) premultiplied; white at alpha 0.6 is 153 in every
// channel, at alpha 0.2 it is 51.
TEST_P(BlendFunctionTest, ComposesAsTheFactorsSay) {
  const BlendCase& c = GetParam();
  RefPtr<RenderTarget> target(RenderTarget::create(4, 4));
  ASSERT_TRUE(target);
  renderer->pushTarget(target.get());
  renderer->clearTarget(c.destination);
  // The quad covers the whole 4 x 4 target, so the sampled pixel (1, 1) lies well inside its
  // edges.
  renderer->drawQuad(solidQuad({0, 0, 4, 4}, c.source), nullptr, nullptr, c.blend);
  renderer->popTarget();
  const Image image = renderer->readPixels(*target);
  const auto pixel = rgba(image, 1, 1);
  for (int channel = 0; channel < 4; ++channel) {
    EXPECT_NEAR(pixel[channel], c.expected[channel], 1) << c.name << " channel " << channel;
  }
}

// The second terms are the destination (102, 204, 51, 255) times the factor, rounded. With source
// alpha 0.6, 1 - 0.6 leaves 40.8, 81.6 and 20.4, hence 41, 82 and 20. With source alpha 0.2 as the
// factor they are 20.4, 40.8 and 10.2, and alpha becomes 51 + 51 = 102.
INSTANTIATE_TEST_SUITE_P(GameBlends, BlendFunctionTest,
                         ::testing::Values(
                             // Normal painting: src + dst * (1 - srcA).
                             BlendCase{"OneOneMinusSrcAlpha",
                                       {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
                                       {0.4f, 0.8f, 0.2f, 1},
                                       {1, 1, 1, 0.6f},
                                       {153 + 41, 153 + 82, 153 + 20, 255}},
                             // Eraser: dst * (1 - srcA), the source colour itself adds nothing.
                             BlendCase{"ZeroOneMinusSrcAlpha",
                                       {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
                                       {0.4f, 0.8f, 0.2f, 1},
                                       {1, 1, 1, 0.6f},
                                       {41, 82, 20, 102}},
                             // Replacing a mask: src + dst * srcA.
                             BlendCase{"OneSrcAlpha",
                                       {GL_ONE, GL_SRC_ALPHA},
                                       {0.4f, 0.8f, 0.2f, 1},
                                       {1, 1, 1, 0.2f},
                                       {51 + 20, 51 + 41, 51 + 10, 51 + 51}},
                             // Slow clearing: dst * srcA.
                             BlendCase{"ZeroSrcAlpha",
                                       {GL_ZERO, GL_SRC_ALPHA},
                                       {0.4f, 0.8f, 0.2f, 1},
                                       {0, 0, 0, 0.6f},
                                       {61, 122, 31, 153}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLTestFixture, ClearColoursArePremultiplied) {
  RefPtr<RenderTarget> target(RenderTarget::create(2, 2));
  ASSERT_TRUE(target);
  // A new target must read as transparent before anything has cleared it.
  EXPECT_EQ(rgba(renderer->readPixels(*target), 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
  renderer->pushTarget(target.get());
  renderer->clearTarget({1, 0.5f, 0, 0.5f});
  renderer->popTarget();
  const auto pixel = rgba(renderer->readPixels(*target), 1, 1);
  // 1 x 0.5 x 255 is 127.5 and 0.5 x 0.5 x 255 is 63.75, so a tolerance of 1 takes either
  // rounding.
  EXPECT_NEAR(pixel[0], 128, 1);
  EXPECT_NEAR(pixel[1], 64, 1);
  EXPECT_EQ(pixel[2], 0);
  EXPECT_NEAR(pixel[3], 128, 1);
  // Works with no target pushed, unlike clearTarget above.
  target->clearImmediately({0, 0, 0, 1});
  EXPECT_EQ(rgba(renderer->readPixels(*target), 0, 1), (std::array<int, 4>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace reef
