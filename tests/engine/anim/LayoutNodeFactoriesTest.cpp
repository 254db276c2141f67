/*
 * Writes small JSON layouts to the temporary folder and has the layout loader build node trees
 * from them while the particle and skeleton factories are registered. The tests then look nodes up
 * by name to see which were created and with what properties. Registration has to come before the
 * first createNode call, because the loader picks the factory by the "type" text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "anim/LayoutNodeFactories.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "engine/anim/AnimFixtures.h"
#include "engine/render/GLTestFixture.h"
#include "ui/Helper.h"
#include "ui/LayoutLoader.h"

namespace {

using anim_test::fixturePath;

class LayoutNodeFactoriesTest : public reef::testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    reef::registerAnimLayoutFactories();
  }
  void TearDown() override {
    // The factories were registered outside this object, so they would outlive the test if they
    // were not taken out by name here.
    reef::ui::LayoutLoader::unregisterNodeFactory("Particle");
    reef::ui::LayoutLoader::unregisterNodeFactory("Skeleton");
    GLTestFixture::TearDown();
  }

  // Takes the children as comma-separated JSON objects without the enclosing brackets. The file
  // name is fixed, so a second call overwrites the layout of the first.
  std::string writeLayout(const std::string& children) {
    const std::string path = ::testing::TempDir() + "anim_layout.csb";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // loader opens the path.
    std::ofstream(path) << R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [)"
                        << children << "]}}";
    return path;
  }
};

TEST_F(LayoutNodeFactoriesTest, LayoutsHoldParticlesAndSkeletons) {
  const std::string layout =
      writeLayout(R"({"type": "Particle", "name": "Bubbles", "file": ")" + fixturePath("burst.plist") +
                  R"(", "position": [10, 20]},
         {"type": "Skeleton", "name": "Box", "file": ")" +
                  fixturePath("box.json") + R"(", "atlas": ")" + fixturePath("box.atlas") +
                  R"(", "animation": "open", "loop": false, "scale": 2})");
  reef::Node* root = reef::ui::LayoutLoader::createNode(layout);
  ASSERT_NE(root, nullptr);
  // The cast gives null both for a missing node and for one of another class, so one assertion
  // covers both.
  auto* bubbles = dynamic_cast<reef::ParticleSystem*>(reef::ui::seekNodeByName(root, "Bubbles"));
  ASSERT_NE(bubbles, nullptr);
  EXPECT_EQ(bubbles->getPosition(), (reef::Vec2{10, 20}));
  auto* box = dynamic_cast<reef::SkeletonAnimation*>(reef::ui::seekNodeByName(root, "Box"));
  ASSERT_NE(box, nullptr);
  // An entry on track 0 shows that the "animation" value was started at creation, without an
  // update.
  ASSERT_NE(box->getCurrent(0), nullptr);
}

TEST_F(LayoutNodeFactoriesTest, NodesWithoutTheirFilesAreSkippedWithOneLine) {
  reef::clearErrorLines();
  // The first child lacks "file", the second has a file but no "atlas". Either gap drops that
  // node, while the root is still built.
  const std::string layout = writeLayout(R"({"type": "Particle", "name": "NoFile"},
                                            {"type": "Skeleton", "name": "NoAtlas", "file": "x.json"})");
  reef::Node* root = reef::ui::LayoutLoader::createNode(layout);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(reef::ui::seekNodeByName(root, "NoFile"), nullptr);
  EXPECT_EQ(reef::ui::seekNodeByName(root, "NoAtlas"), nullptr);
  EXPECT_GE(reef::errorLines().size(), 2u);
}

}  // namespace
