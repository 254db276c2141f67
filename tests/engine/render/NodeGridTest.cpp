/*
 * Draws a checkerboard through a NodeGrid and compares whole frames to see when its mesh bends the
 * picture. A ripple moves the vertices of the grid as time passes, and that time comes from three
 * places here: direct calls to step or apply, the node's own update, and the Director's main loop.
 * Removing the grid must bring back the plain picture, while a ripple that merely ends leaves the
 * grid in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GLTestFixture.h"
#include "render/NodeGrid.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace reef {
namespace {

class NodeGridTest : public testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    // A 64x64 checkerboard of 8-pixel squares fills the frame.
    Image image(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Square (0, 0) is dark and its neighbours are light. The strong contrast makes even a
        // small shift of the picture change many pixels near the edges.
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        image.setPixel(x, y, dark ? Color4B{40, 60, 160, 255} : Color4B{250, 220, 120, 255});
      }
    }
    grid = RefPtr<NodeGrid>(NodeGrid::create());
    grid->setGridArea({64, 64});
    Sprite* picture = Sprite::createWithTexture(Texture2D::createWithImage(image));
    picture->setPosition(32, 32);
    grid->addChild(picture);
  }

  Image frame() {
    // The depth range is wide so that vertices lifted along z are not clipped.
    renderer->beginFrame(64, 64, Mat4::orthographic(0, 64, 0, 64, -1024, 1024));
    grid->visit(*renderer, Mat4::identity(), 0);
    renderer->endFrame();
    return renderer->readFramebuffer();
  }

  // A pixel counts once if red, green or blue differs by more than the tolerance; alpha is
  // ignored. Both images must have the same size, since the loops follow the first.
  static int differingPixels(const Image& a, const Image& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const Color4B p = a.pixel(x, y), q = b.pixel(x, y);
        if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
            std::abs(p.b - q.b) > tolerance) {
          ++count;
        }
      }
    }
    return count;
  }

  RefPtr<NodeGrid> grid;
};

TEST_F(NodeGridTest, AFlatGridDrawsTheChildrenUnchanged) {
  const Image plain = frame();
  grid->setGrid(Grid3D::create(8, 8, {64, 64}));
  // Going through the mesh may change rounding slightly, so a difference of 2 is allowed.
  EXPECT_EQ(differingPixels(plain, frame(), 2), 0);
}

TEST_F(NodeGridTest, TheRippleDistortsWhileRunningAndRemovingTheGridRestoresThePicture) {
  const Image plain = frame();
  Ripple3D* ripple = Ripple3D::create(1.0f, {16, 16}, {32, 32}, 40, 3, 12);
  grid->runRipple(ripple);
  ASSERT_NE(grid->getGrid(), nullptr);
  // Running the ripple installed a grid of the ripple's own size, though none was set before.
  EXPECT_EQ(grid->getGrid()->columns(), 16);
  ripple->step(0.3f);
  EXPECT_GT(differingPixels(plain, frame(), 8), 200);

  grid->setGrid(nullptr);
  // Taking the grid away also drops the ripple that was driving it.
  EXPECT_EQ(grid->getRipple(), nullptr);
  EXPECT_EQ(differingPixels(plain, frame(), 0), 0);
}

TEST_F(NodeGridTest, RippleLiftsOnlyInsideItsRadiusAndSettlesAtTheEnd) {
  RefPtr<Grid3D> mesh(Grid3D::create(10, 10, {100, 100}));
  RefPtr<Ripple3D> ripple(Ripple3D::create(1.0f, {10, 10}, {50, 50}, 30, 3, 20));
  // At this progress the centre sits at a trough: sin(0.25 * 2pi * 3) = -1.
  ripple->apply(*mesh, 0.25f);
  // The height fades with the time left: 20 x (1 - 0.25) = 15, downwards at the trough. Vertex (5,
  // 5) of ten cells over 100 units is the centre, (50, 50).
  EXPECT_NEAR(mesh->getVertex(5, 5).z, -20 * 0.75f, 1e-3f);
  EXPECT_EQ(mesh->getVertex(0, 0).z, 0);  // 70 units away
  EXPECT_EQ(mesh->getVertex(5, 5).x, 50);
  ripple->apply(*mesh, 1.0f);
  EXPECT_EQ(mesh->getVertex(5, 5).z, 0);
}

TEST_F(NodeGridTest, ARunRippleStopsWhenDone) {
  Ripple3D* ripple = Ripple3D::create(0.5f, {4, 4}, {32, 32}, 40, 2, 10);
  grid->runRipple(ripple);
  grid->update(0.25f);
  EXPECT_FALSE(ripple->isDone());
  // 0.25 + 0.3 = 0.55 passes the duration of 0.5, so this update ends the ripple.
  grid->update(0.3f);
  EXPECT_TRUE(ripple->isDone());
  EXPECT_EQ(grid->getRipple(), nullptr);
  EXPECT_NE(grid->getGrid(), nullptr);
}

TEST_F(NodeGridTest, InARunningSceneTheSchedulerDrivesTheRippleToItsEnd) {
  Director& director = Director::instance();
  Scene* scene = Scene::create();
  scene->addChild(grid.get());
  director.runWithScene(scene);
  Ripple3D* ripple = Ripple3D::create(1.0f, {50, 50}, {32, 32}, 800, 3, 30);
  grid->runRipple(ripple);
  // 30 frames of 1/60 make half a second.
  for (int frame = 0; frame < 30; ++frame) director.mainLoop(1.0f / 60);
  EXPECT_NEAR(ripple->getElapsed(), 0.5f, 1e-3f);
  // 61 frames in all, one more than the second needs, so rounding in the summed time cannot leave
  // the ripple just short of its end.
  for (int frame = 0; frame < 31; ++frame) director.mainLoop(1.0f / 60);
  EXPECT_EQ(grid->getRipple(), nullptr);
  // Once the ripple is over, the node must also stop asking for updates.
  EXPECT_FALSE(grid->isScheduled("__update"));
  // The Director is shared, so the running scene must not remain for the next test.
  director.reset();
}

}  // namespace
}  // namespace reef
