#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AnimFixtures.h"
#include "anim/ParticleSimulation.h"

namespace {

using anim_test::fixturePath;
using reef::ParticleEmitterConfig;
using reef::ParticleSimulation;

constexpr float kFrame = 1.0f / 60;

std::shared_ptr<const ParticleEmitterConfig> load(const std::string& name) {
  auto config = ParticleEmitterConfig::loadFromFile(fixturePath(name));
  EXPECT_NE(config, nullptr);
  return config;
}

void run(ParticleSimulation& simulation, int frames, reef::Vec2 origin = {}) {
  for (int i = 0; i < frames; ++i) simulation.update(kFrame, origin);
}

TEST(ParticleSimulation, EmitsRateTimesDurationThenFinishesWhenTheLastParticleDies) {
  // burst: 20 particles, 1 s life -> 20 per second, for 0.5 s.
  std::srand(7);
  ParticleSimulation burst(load("burst.plist"));
  run(burst, 3);
  EXPECT_EQ(burst.emittedCount(), 1u);
  run(burst, 27);  // 0.5 s
  EXPECT_EQ(burst.emittedCount(), 10u);
  EXPECT_FALSE(burst.isActive());
  // Particles move (and age) from the frame they are born in; the five born
  // by frame 15 have lived their second at frame 75.
  run(burst, 45);
  EXPECT_EQ(burst.emittedCount(), 10u);
  EXPECT_EQ(burst.particles().size(), 5u);
  EXPECT_FALSE(burst.isFinished());
  run(burst, 15);
  EXPECT_TRUE(burst.particles().empty());
  EXPECT_TRUE(burst.isFinished());

  burst.reset();
  EXPECT_TRUE(burst.isActive());
  run(burst, 30);
  EXPECT_EQ(burst.emittedCount(), 20u);
}

TEST(ParticleSimulation, AnEndlessEmitterHoldsItsPopulationAtTheMaximum) {
  std::srand(1);
  ParticleSimulation sparkles(load("sparkles.plist"));
  run(sparkles, 600);
  EXPECT_TRUE(sparkles.isActive());
  EXPECT_LE(sparkles.particles().size(), 60u);
  EXPECT_GT(sparkles.particles().size(), 40u);
  sparkles.stop();
  run(sparkles, 120);  // longest life is 1.6 s
  EXPECT_TRUE(sparkles.isFinished());
}

TEST(ParticleSimulation, TheSameSeedRepeatsTheSameParticles) {
  const auto config = load("sparkles.plist");
  const auto runWithSeed = [&](unsigned seed) {
    std::srand(seed);
    ParticleSimulation simulation(config);
    run(simulation, 45);
    return simulation.particles();
  };
  const auto first = runWithSeed(42), again = runWithSeed(42), other = runWithSeed(43);
  ASSERT_EQ(first.size(), again.size());
  ASSERT_FALSE(first.empty());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].offset, again[i].offset);
    EXPECT_EQ(first[i].size, again[i].size);
  }
  EXPECT_NE(first[0].offset, other[0].offset);
}

TEST(ParticleSimulation, GravityModeMovesAlongTheAngleAndFadesToTheEndValues) {
  std::srand(3);
  ParticleSimulation burst(load("burst.plist"));
  run(burst, 3, {500, 100});
  ASSERT_EQ(burst.particles().size(), 1u);
  run(burst, 30, {900, 900});  // the origin of a particle is where it was born
  const reef::Particle& p = burst.particles()[0];
  const float age = 31 / 60.0f;  // it moved in its birth frame too
  EXPECT_EQ(p.origin, reef::Vec2(500, 100));
  EXPECT_NEAR(p.offset.x, 0, 1e-3);
  EXPECT_NEAR(p.offset.y, 100 * age, 1e-2);
  EXPECT_NEAR(p.size, 16 - 8 * age, 1e-3);
  EXPECT_NEAR(p.color.a, 1 - age, 1e-4);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-4);
  EXPECT_NEAR(p.rotation, 90 * age, 1e-3);
  EXPECT_NEAR(p.timeToLive, 1 - age, 1e-4);
}

TEST(ParticleSimulation, RadiusModeCirclesFromTheStartToTheEndRadius) {
  std::srand(5);
  ParticleSimulation orbit(load("orbit.plist"));
  run(orbit, 60);  // one per second: the first was born at the end of the first second
  ASSERT_EQ(orbit.particles().size(), 1u);
  EXPECT_NEAR(orbit.particles()[0].offset.x, 100, 0.5f);
  run(orbit, 60);
  const reef::Particle& p = orbit.particles()[0];
  const float age = 61 / 60.0f;
  const float radius = 100 - 80 * age / 4;  // 100 -> 20 over its 4 s
  const float angle = reef::degreesToRadians(90 * age);
  EXPECT_NEAR(p.radius, radius, 1e-3);
  EXPECT_NEAR(p.offset.x, radius * std::cos(angle), 1e-2);
  EXPECT_NEAR(p.offset.y, radius * std::sin(angle), 1e-2);
  EXPECT_FLOAT_EQ(p.size, 10);  // finishParticleSize -1 keeps the start size
}

}  // namespace
