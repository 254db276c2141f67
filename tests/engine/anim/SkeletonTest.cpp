/*
 * Checks how a skeleton is posed, dressed and hit-tested, using the box skeleton from the shared
 * animation fixtures. Every test gets its own skeleton, changes bones, slots or draw order
 * directly or through an animation, and compares the result with hand-worked numbers. Bone fields
 * are local values, so world positions and collision polygons follow a change only after
 * updateWorldTransform(), and the polygons also need SkeletonBounds::update() after that.
 */
#include <gtest/gtest.h>

#include "AnimFixtures.h"
#include "anim/Skeleton.h"
#include "anim/SkeletonBounds.h"
#include "base/Log.h"

namespace {

void expectNear(reef::Vec2 actual, reef::Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class SkeletonTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use skeleton_ without a
  // null check.
  void SetUp() override {
    data_ = anim_test::loadBox();
    ASSERT_NE(data_, nullptr);
    skeleton_ = std::make_unique<reef::Skeleton>(data_);
  }
  std::shared_ptr<reef::SkeletonData> data_;
  std::unique_ptr<reef::Skeleton> skeleton_;
};

TEST_F(SkeletonTest, ChildBonesFollowTheirParentsRotationScaleAndPosition) {
  reef::Bone* body = skeleton_->findBone("body");
  body->x = 10;
  body->rotation = 90;
  body->scaleY = 2;
  skeleton_->updateWorldTransform();
  const reef::Bone& lid = *skeleton_->findBone("lid");
  // The lid sits 100 up the body's y axis, which points left after a 90° turn and is doubled.
  expectNear(lid.worldPosition(), {-190, 0});
  // The same steps give the point below: (0, 10) in the lid is doubled to 20, turns to point left,
  // and lands at -190 - 20 = -210.
  EXPECT_NEAR(lid.worldRotation(), 90, 1e-3);
  expectNear(lid.localToWorld({0, 10}), {-210, 0});
  expectNear(lid.worldToLocal({-210, 0}), {0, 10});
}

TEST_F(SkeletonTest, AttachmentsAreLookedUpAndSetBySlot) {
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment, nullptr);
  EXPECT_TRUE(skeleton_->setAttachment("shine", "star"));
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment->name(), "star");
  EXPECT_NE(skeleton_->getAttachment("collision", "collision"), nullptr);
  EXPECT_EQ(skeleton_->getAttachment("collision", "star"), nullptr);
  EXPECT_EQ(skeleton_->getAttachment("nowhere", "star"), nullptr);

  // Start the count from zero, so that the three error lines expected below come from the three
  // refused calls alone.
  reef::clearErrorLines();
  EXPECT_FALSE(skeleton_->setAttachment("shine", "moon"));
  EXPECT_FALSE(skeleton_->setAttachment("nowhere", "star"));
  EXPECT_FALSE(skeleton_->setSkin("winter"));
  EXPECT_EQ(reef::errorLines().size(), 3u);
  // A refused name leaves the slot as it was.
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment->name(), "star");

  EXPECT_TRUE(skeleton_->setAttachment("shine", ""));
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment, nullptr);
}

TEST_F(SkeletonTest, SetupPoseRestoresBonesSlotsAndDrawOrder) {
  // One change of each kind, since the reset has to undo all four: a bone value, a slot colour, an
  // attachment and the draw order.
  skeleton_->findBone("lid")->rotation = 45;
  skeleton_->findSlot("lid")->color.a = 0;
  skeleton_->setAttachment("body", "");
  std::swap(skeleton_->drawOrder()[0], skeleton_->drawOrder()[3]);
  skeleton_->setToSetupPose();
  EXPECT_FLOAT_EQ(skeleton_->findBone("lid")->rotation, 0);
  EXPECT_FLOAT_EQ(skeleton_->findSlot("lid")->color.a, 1);
  EXPECT_EQ(skeleton_->findSlot("body")->attachment->name(), "box_body");
  EXPECT_EQ(skeleton_->drawOrder()[0]->data().name, "body");
}

TEST_F(SkeletonTest, RegionBoundsCoverTheShownPictures) {
  // The collision outline reaches up to 150, so a top edge of 130 also shows that only pictures
  // are counted.
  const reef::Rect bounds = skeleton_->regionBounds();
  EXPECT_NEAR(bounds.minX(), -65, 1e-3);
  EXPECT_NEAR(bounds.maxX(), 65, 1e-3);
  EXPECT_NEAR(bounds.minY(), 0, 1e-3);
  EXPECT_NEAR(bounds.maxY(), 130, 1e-3);
}

TEST_F(SkeletonTest, AnimationsPoseBonesSlotsAndDrawOrder) {
  const reef::Animation* open = data_->findAnimation("open");
  // apply() writes local bone values, so they can be read back without updateWorldTransform().
  open->apply(*skeleton_, 0.1f);
  EXPECT_NEAR(skeleton_->findBone("lid")->rotation, 22.5f, 1e-3);
  EXPECT_NEAR(skeleton_->findBone("lid")->x, 10, 1e-3);
  EXPECT_NEAR(skeleton_->findBone("lid")->y, 105, 1e-3);  // setup 100 + 5
  EXPECT_NEAR(skeleton_->findSlot("lid")->color.a, 0.75f, 1e-3);
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment, nullptr);  // its first key is at 0.2
  EXPECT_EQ(skeleton_->drawOrder()[0]->data().name, "body");

  open->apply(*skeleton_, 0.35f);
  EXPECT_EQ(skeleton_->findSlot("shine")->attachment->name(), "star");
  EXPECT_EQ(skeleton_->drawOrder()[0]->data().name, "lid");
  EXPECT_EQ(skeleton_->drawOrder()[3]->data().name, "collision");

  // Stepped scale holds until the next key; the ease-in drop is still high at half time.
  data_->findAnimation("stand")->apply(*skeleton_, 0.49f);
  EXPECT_FLOAT_EQ(skeleton_->findBone("lid")->scaleX, 1);
  // The key is at 0.5: at 0.49 the scale is still 1, and on the key itself it is already 2.
  data_->findAnimation("stand")->apply(*skeleton_, 0.5f);
  EXPECT_FLOAT_EQ(skeleton_->findBone("lid")->scaleX, 2);
  data_->findAnimation("drop")->apply(*skeleton_, 0.5f);
  EXPECT_GT(skeleton_->findBone("root")->y, 140);
  EXPECT_LT(skeleton_->findBone("root")->y, 200);
}

TEST_F(SkeletonTest, BoundsGivePolygonsInSkeletonSpaceForTheCurrentPose) {
  reef::SkeletonBounds bounds;
  bounds.update(*skeleton_);
  const reef::Attachment* collision = skeleton_->getAttachment("collision", "collision");
  const reef::Polygon* outline = bounds.polygon(collision);
  ASSERT_NE(outline, nullptr);
  // Lookup by attachment and by name must give the same polygon object, not two equal ones.
  EXPECT_EQ(outline, bounds.polygon("collision"));
  EXPECT_EQ(bounds.polygon(skeleton_->getAttachment("lid", "box_lid")), nullptr);

  struct Probe {
    reef::Vec2 point;
    bool inside;
  };
  // The outline is a house shape: a 120 x 100 box under a roof with its top at (0, 150).
  for (const Probe& probe : {Probe{{0, 140}, true}, Probe{{50, 140}, false}, Probe{{-59, 1}, true},
                             Probe{{61, 50}, false}, Probe{{0, -1}, false}, Probe{{25, 120}, true}}) {
    // The right side of the roof runs from (60, 100) to (0, 150). At x = 50 its height is about
    // 108, so (50, 140) is outside; at x = 25 it is about 129, so (25, 120) is inside.
    SCOPED_TRACE(testing::Message() << probe.point.x << ", " << probe.point.y);
    EXPECT_EQ(outline->containsPoint(probe.point), probe.inside);
    // containsPoint() on the bounds returns the attachment that was hit, or null.
    EXPECT_EQ(bounds.containsPoint(probe.point) == collision, probe.inside);
  }
  // The polygon rejects this point, but the box around it spans -60 to 60 and 0 to 150, so the
  // coarse test accepts it.
  EXPECT_TRUE(bounds.aabbContainsPoint({50, 140}));
  EXPECT_NEAR(bounds.aabb().maxY(), 150, 1e-3);

  // The polygon is taken from the pose at update time: moving the skeleton
  // changes it only at the next update.
  skeleton_->findBone("root")->y = 200;
  skeleton_->updateWorldTransform();
  EXPECT_TRUE(outline->containsPoint({0, 140}));
  bounds.update(*skeleton_);
  // An update refills the polygon in place, so a pointer taken earlier shows the new pose.
  EXPECT_EQ(bounds.polygon(collision), outline);
  EXPECT_FALSE(outline->containsPoint({0, 140}));
  EXPECT_TRUE(outline->containsPoint({0, 340}));

  skeleton_->setAttachment("collision", "");
  // With the attachment gone the update drops its polygon, so outline is not read again from here
  // on.
  bounds.update(*skeleton_);
  EXPECT_EQ(bounds.polygon(collision), nullptr);
  EXPECT_EQ(bounds.containsPoint({0, 340}), nullptr);
  EXPECT_FALSE(bounds.aabbContainsPoint({0, 340}));
}

}  // namespace
