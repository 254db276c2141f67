#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AnimFixtures.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "engine/render/GLTestFixture.h"
#include "render/LayerColor.h"

namespace reef {
namespace {

using anim_test::fixturePath;
using testing::GLTestFixture;

class AnimRenderTest : public GLTestFixture {
 protected:
  // Draws `node` into a new target of the given size and reads it back, top row first.
  Image render(Node& node, int width, int height, uint64_t* drawCalls = nullptr) {
    const uint64_t before = renderer->totalDrawCalls();
    Image image = drawIntoTarget(node, width, height);
    if (drawCalls) *drawCalls = renderer->totalDrawCalls() - before;
    return image;
  }
  // A pixel in world coordinates (y up).
  static std::array<int, 4> at(const Image& image, int x, int y) {
    return rgba(image, x, image.height() - 1 - y);
  }

  static SkeletonAnimation* createBox() {
    return SkeletonAnimation::create(fixturePath("box.json"), fixturePath("box.atlas"), 1);
  }
};

TEST_F(AnimRenderTest, ASkeletonDrawsItsPicturesInOneBatchWithSlotColours) {
  RefPtr<SkeletonAnimation> box(createBox());
  ASSERT_TRUE(box);
  box->setPosition(80, 10);
  uint64_t drawCalls = 0;
  const Image image = render(*box, 160, 180, &drawCalls);
  EXPECT_EQ(drawCalls, 1u);  // body and lid share the page and the blend
  const std::array<int, 4> coral{0xff, 0x9e, 0x8a, 255}, lavender{0xc9, 0xa8, 0xf0, 255}, clear{0, 0, 0, 0};
  EXPECT_EQ(at(image, 80 - 30, 10 + 50), coral);           // the body
  EXPECT_EQ(at(image, 80 - 40, 10 + 100 + 15), lavender);  // the lid on its bone, 100 up
  EXPECT_EQ(at(image, 5, 5), clear);
  EXPECT_EQ(at(image, 80, 10 + 160), clear);  // above the lid

  // "open" turns the lid a quarter and fades it out with its slot colour.
  box->setAnimation(0, "open", false);
  box->update(0.2f);
  const Image half = render(*box, 160, 180);
  const auto fading = at(half, 80 - 30, 10 + 50);
  EXPECT_EQ(fading, coral);
  box->update(0.2f);
  const Image open = render(*box, 160, 180);
  EXPECT_EQ(at(open, 80 - 40, 10 + 100 + 15), clear);
}

TEST_F(AnimRenderTest, ParticlesDrawInOneBatchAroundTheEmitter) {
  std::srand(21);
  RefPtr<ParticleSystem> sparkles(ParticleSystem::create(fixturePath("sparkles.plist")));
  ASSERT_TRUE(sparkles);
  sparkles->setPosition(64, 20);
  for (int frame = 0; frame < 60; ++frame) sparkles->update(1.0f / 60);
  ASSERT_GT(sparkles->getParticleCount(), 20u);
  uint64_t drawCalls = 0;
  const Image image = render(*sparkles, 128, 160, &drawCalls);
  EXPECT_EQ(drawCalls, 1u);
  int lit = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, y).a > 0;
  }
  EXPECT_GT(lit, 200);
  EXPECT_EQ(at(image, 2, 158), (std::array<int, 4>{0, 0, 0, 0}));  // far from the fountain
}

// The picture for docs/screenshots/anim_test.png: the gift box mid-bounce
// under a fountain of sparkles, over a pastel background.
TEST_F(AnimRenderTest, SceneScreenshot) {
  std::srand(5);
  RefPtr<Node> scene(Node::create());
  // A sibling, not the parent: a layer's colour would tint its children.
  scene->addChild(LayerColor::create(Color4B(178, 236, 232, 255), 320, 240), -1);
  SkeletonAnimation* box = createBox();
  ASSERT_NE(box, nullptr);
  box->setPosition(110, 20);
  box->setAnimation(0, "stand", true);
  box->update(0.2f);
  scene->addChild(box);
  SkeletonAnimation* open = createBox();
  open->setPosition(240, 20);
  open->setScale(0.7f);
  open->setAnimation(0, "open", false);
  open->update(0.3f);
  scene->addChild(open);
  ParticleSystem* sparkles = ParticleSystem::create(fixturePath("sparkles.plist"));
  ASSERT_NE(sparkles, nullptr);
  sparkles->setPosition(110, 150);
  scene->addChild(sparkles, 1);
  for (int frame = 0; frame < 90; ++frame) sparkles->update(1.0f / 60);

  const Image image = render(*scene, 320, 240);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "anim_test.png").string();
  EXPECT_TRUE(image.saveToFile(path));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
}  // namespace reef
