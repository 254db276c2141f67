/*
 * Runs particle nodes by hand at a fixed frame time, inside a small tree where a root holds a
 * mover and the mover holds the emitter. Moving the mover and the emitter separately shows which
 * of them emitted particles follow, and longer runs show when a finished emitter leaves the tree.
 * The counts rest on the burst fixture: 20 particles per second for half a second, with a life of
 * one second.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AnimFixtures.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"

namespace {

using anim_test::fixturePath;
using reef::ParticleSystem;
using reef::RefPtr;
using reef::Vec2;

constexpr float kFrame = 1.0f / 60;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = RefPtr<reef::Node>(reef::Node::create());
    mover_ = RefPtr<reef::Node>(reef::Node::create());
    mover_->setPosition(100, 100);
    root_->addChild(mover_.get());
  }
  // Releases what the create calls left in the autorelease pool, so that no node is carried into
  // the next test.
  void TearDown() override { reef::AutoreleasePool::instance().drain(); }

  // The returned reference keeps the system alive after it has left mover_, which lets a test
  // still ask for its parent and counts.
  RefPtr<ParticleSystem> makeBurst() {
    RefPtr<ParticleSystem> system(ParticleSystem::create(fixturePath("burst.plist")));
    EXPECT_TRUE(system);
    // With mover_ at (100, 100) this puts the emitter at (110, 100) in the world.
    system->setPosition(10, 0);
    mover_->addChild(system.get());
    return system;
  }

  static void run(ParticleSystem& system, int frames) {
    for (int i = 0; i < frames; ++i) system.update(kFrame);
  }

  RefPtr<reef::Node> root_, mover_;
};

TEST_F(ParticleSystemTest, PositionTypesDecideWhatEmittedParticlesFollow) {
  struct Case {
    const char* name;
    ParticleSystem::PositionType type;
    // Free particles stay where they are, relative ones follow the parent alone, and grouped ones
    // follow parent and emitter: (50, 0) + (0, 20) = (50, 20).
    Vec2 shiftAfterMoves;  // of particles already emitted, in world space
  };
  // The parent moves by (50, 0) and the emitter itself by (0, 20).
  const Case cases[] = {{"free", ParticleSystem::PositionType::Free, {0, 0}},
                        {"relative", ParticleSystem::PositionType::Relative, {50, 0}},
                        {"grouped", ParticleSystem::PositionType::Grouped, {50, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left mover_ at (150, 100).
    mover_->setPosition(100, 100);
    RefPtr<ParticleSystem> system = makeBurst();
    system->setPositionType(c.type);
    run(*system, 12);
    // 12 frames are 0.2 s, and 0.2 s at 20 per second makes 4 particles.
    ASSERT_EQ(system->getParticleCount(), 4u);
    std::vector<Vec2> before;
    // World positions are recorded before the nodes move. No update runs until they are compared,
    // so a difference comes from the nodes and not from the particles' own motion, and the indices
    // still match.
    for (const auto& p : system->simulation().particles()) {
      before.push_back(system->convertToWorldSpace(system->particlePosition(p)));
    }
    // Straight up from the emitter at (110, 100).
    EXPECT_NEAR(before[0].x, 110, 1e-3);
    EXPECT_GT(before[0].y, 100);

    mover_->setPosition(150, 100);
    system->setPosition(10, 20);
    const auto& particles = system->simulation().particles();
    for (size_t i = 0; i < particles.size(); ++i) {
      const Vec2 after = system->convertToWorldSpace(system->particlePosition(particles[i]));
      EXPECT_NEAR(after.x - before[i].x, c.shiftAfterMoves.x, 1e-3);
      EXPECT_NEAR(after.y - before[i].y, c.shiftAfterMoves.y, 1e-3);
    }
    // New particles are born at the emitter's new place whatever the type.
    run(*system, 3);
    const auto& newest = system->simulation().particles().back();
    EXPECT_NEAR(system->convertToWorldSpace(system->particlePosition(newest)).x, 160, 1e-3);
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfOnlyWhenAskedTo) {
  for (bool autoRemove : {true, false}) {
    SCOPED_TRACE(autoRemove);
    std::srand(11);
    RefPtr<ParticleSystem> system = makeBurst();
    system->setAutoRemoveOnFinish(autoRemove);
    // After 1 s emission has been over for half a second, but the later particles have not yet
    // lived their second. The last one dies at about 1.5 s, so the 40 frames below are enough.
    run(*system, 60);
    EXPECT_EQ(system->getParent(), mover_.get());  // done emitting, particles still alive
    EXPECT_FALSE(system->isActive());
    run(*system, 40);
    EXPECT_EQ(system->simulation().emittedCount(), 10u);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent() == nullptr, autoRemove);
    // Needed when the system did not remove itself; otherwise it would stay under mover_ during
    // the next pass.
    system->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, AFileThatCannotBeUsedCreatesNothing) {
  reef::clearErrorLines();
  EXPECT_EQ(ParticleSystem::create("/no/such.plist"), nullptr);
  // This file exists but is not a property list. Together with the missing one that makes two
  // error lines, one for each failure.
  EXPECT_EQ(ParticleSystem::create(fixturePath("box.json")), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 2u);
}

}  // namespace
