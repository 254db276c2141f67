/*
 * Exercises the skeleton node from loading to playback: nodes built from the same files share
 * loaded data, touches are tested against the posed collision polygon, and listeners hear events
 * while the tracks play. Starting an animation does not pose the skeleton; an update does, and
 * bounds taken from the skeleton have to be refreshed after it. The tests call update themselves,
 * so time advances by exactly what they pass.
 */
#include <gtest/gtest.h>

#include <map>

#include "AnimFixtures.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "base/Log.h"
#include "scene/NodeDescription.h"

namespace {

using anim_test::fixturePath;
using reef::RefPtr;
using reef::SkeletonAnimation;
using reef::TrackEntry;
using reef::Vec2;

// Collects the text fields that a node describes itself with and drops numbers and booleans. A key
// reported twice keeps its last value.
class Fields : public reef::NodeDescription {
 public:
  void addText(const char* key, const std::string& value) override { texts[key] = value; }
  void addNumber(const char*, double) override {}
  void addBool(const char*, bool) override {}
  std::map<std::string, std::string> texts;
};

// The result is a bare pointer that the autorelease pool holds until it is drained. A test that
// needs the node for longer wraps it in a RefPtr or adds it to a parent.
SkeletonAnimation* createBox(float scale = 1) {
  return SkeletonAnimation::create(fixturePath("box.json"), fixturePath("box.atlas"), scale);
}

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void TearDown() override { reef::AutoreleasePool::instance().drain(); }
};

TEST_F(SkeletonAnimationTest, NodesOfTheSameFilesAndScaleShareOneLoadedSkeleton) {
  SkeletonAnimation* a = createBox();
  SkeletonAnimation* b = createBox();
  SkeletonAnimation* bigger = createBox(2);
  ASSERT_TRUE(a && b && bigger);
  EXPECT_EQ(a->getSkeleton().sharedData(), b->getSkeleton().sharedData());
  // The scale is multiplied into the lengths at load time, so data loaded at scale 2 cannot serve
  // a node at scale 1.
  EXPECT_NE(a->getSkeleton().sharedData(), bigger->getSkeleton().sharedData());
  // Sharing stops at the loaded data: each node has its own skeleton, and so its own pose.
  EXPECT_NE(&a->getSkeleton(), &b->getSkeleton());
}

TEST_F(SkeletonAnimationTest, MissingOrBrokenFilesCreateNothing) {
  reef::clearErrorLines();
  EXPECT_EQ(SkeletonAnimation::create("/no/box.json", fixturePath("box.atlas")), nullptr);
  // An atlas given as the skeleton can be opened but not parsed, so it covers the second kind of
  // failure.
  EXPECT_EQ(SkeletonAnimation::create(fixturePath("box.atlas"), fixturePath("box.atlas")), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 2u);
}

// The gift box and the start button: pose once with a zero update, take the
// "collision" polygon, and test touches converted into the node's space.
TEST_F(SkeletonAnimationTest, ATouchHitsThePolygonOfThePoseAfterOneUpdate) {
  RefPtr<reef::Node> parent(reef::Node::create());
  parent->setPosition(100, 50);
  RefPtr<SkeletonAnimation> box(createBox(1.2f));
  ASSERT_TRUE(box);
  box->setPosition(200, 300);
  box->setScale(0.5f);
  parent->addChild(box.get());
  box->setAnimation(0, "drop", false);  // starts 200 (240 at this scale) above its rest
  box->addAnimation(0, "stand", true, 0);

  reef::SkeletonBounds bounds;
  // "drop" is already set, but without an update the skeleton is still in its setup pose, with the
  // polygon's base at 0.
  bounds.update(box->getSkeleton());
  const reef::Attachment* collision = box->getAttachment("collision", "collision");
  ASSERT_NE(collision, nullptr);
  const reef::Polygon* unposed = bounds.polygon(collision);
  ASSERT_NE(unposed, nullptr);
  EXPECT_NEAR(unposed->bounds().minY(), 0, 1e-3);

  // No time passes, yet the first keys of "drop" are applied. The bounds do not follow by
  // themselves, hence the second bounds.update and the new lookup of the polygon.
  box->update(0);
  bounds.update(box->getSkeleton());
  const reef::Polygon* outline = bounds.polygon(collision);
  ASSERT_NE(outline, nullptr);
  EXPECT_NEAR(outline->bounds().minY(), 240, 1e-3);
  EXPECT_NEAR(outline->bounds().maxY(), 240 + 180, 1e-3);

  // The node sits at (300, 350) in the world at half scale: the outline's base is at y 470, its
  // sides at x 300 -+ 36 and the roof's top at y 560.
  struct Touch {
    Vec2 world;
    bool inside;
  };
  // In node space (330, 555) becomes (60, 410): inside the bounding rectangle, which reaches x 72
  // and y 420, but beside the sloping roof. This touch tells a polygon test from a rectangle test.
  // The others straddle edges: 475 and 465 the base at 470, 335 and 337 the side at 336.
  for (const Touch& touch : {Touch{{300, 555}, true}, Touch{{330, 555}, false}, Touch{{300, 475}, true},
                             Touch{{300, 465}, false}, Touch{{335, 480}, true}, Touch{{337, 480}, false}}) {
    SCOPED_TRACE(testing::Message() << touch.world.x << ", " << touch.world.y);
    EXPECT_EQ(outline->containsPoint(box->convertToNodeSpace(touch.world)), touch.inside);
  }
}

TEST_F(SkeletonAnimationTest, UpdatesPlayTheTracksAndReportTheCurrentAnimation) {
  RefPtr<SkeletonAnimation> box(createBox());
  std::vector<std::string> heard;
  box->setEventListener([&](int track, TrackEntry*, const reef::AnimationEvent& event) {
    heard.push_back(std::to_string(track) + " " + event.name() + " " + std::to_string(event.intValue));
  });
  box->setCompleteListener([&](int track, TrackEntry* entry) {
    heard.push_back(std::to_string(track) + " complete " + entry->animationName());
  });
  box->setAnimation(0, "drop", false);
  box->addAnimation(0, "stand", true);
  // 60 frames make 1 s, the length of "drop", so the queued "stand" takes over within this loop.
  for (int frame = 0; frame < 60; ++frame) box->update(1.0f / 60);
  // Events of an animation come before its completion. "drop" has two events and does not loop, so
  // the "sparkle" after its completion belongs to "stand". The 1 of "sound" is the key's own
  // value, which replaces the event's default of 7.
  EXPECT_EQ(heard, (std::vector<std::string>{"0 sound 1", "0 sparkle 0", "0 complete drop", "0 sparkle 0"}));
  EXPECT_EQ(box->getCurrent(0)->animationName(), "stand");
  // "stand" does not key the root: it keeps where "drop" ended, not its pose a frame before.
  EXPECT_NEAR(box->findBone("root")->y, 0, 1e-3);

  Fields fields;
  box->describe(fields);
  EXPECT_EQ(fields.texts["animation"], "stand");
  EXPECT_EQ(fields.texts["skeleton"], fixturePath("box.json"));

  // Changes the local rotation behind the animation's back. The reset must also recompute the
  // world transforms, since worldRotation is read without an update in between.
  box->findBone("lid")->rotation = 30;
  box->setToSetupPose();
  EXPECT_NEAR(box->findBone("lid")->worldRotation(), 0, 1e-3);
  EXPECT_EQ(box->getSkeletonBounds(), box->getSkeleton().regionBounds());
}

TEST_F(SkeletonAnimationTest, AListenerMayRemoveTheNodeThatIsUpdating) {
  RefPtr<reef::Node> parent(reef::Node::create());
  SkeletonAnimation* box = createBox();
  parent->addChild(box);
  reef::AutoreleasePool::instance().drain();  // only the parent holds it now
  bool removed = false;
  // Removing the box here drops the last reference of the tree while its update is still running,
  // so update has to keep the node alive until it returns.
  box->setCompleteListener([&](int, TrackEntry*) {
    box->removeFromParent();
    removed = true;
  });
  box->setAnimation(0, "open", false);
  // "open" lasts 0.4 s, or 24 frames, so 30 are enough. The flag is tested before the next update
  // because the pointer must not be used once the node is removed.
  for (int frame = 0; frame < 30 && !removed; ++frame) box->update(1.0f / 60);
  EXPECT_TRUE(removed);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
