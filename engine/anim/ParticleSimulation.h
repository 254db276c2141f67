// The particles of one emitter and their motion, independent of drawing.
//
// Each particle keeps the reference point it was born at (`origin`: in world
// space, in the emitter's parent space or nothing, by position type) and its
// offset from it in the emitter's units; ParticleSystem turns both into
// vertices. Random draws use rand(), so a seeded run repeats exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/ParticleEmitterConfig.h"
#include "base/Math.h"

namespace reef {

struct Particle {
  Vec2 origin;
  Vec2 offset;
  Color4F color, colorPerSecond;
  float size = 0, sizePerSecond = 0;
  float rotation = 0, rotationPerSecond = 0;  // degrees, clockwise
  float timeToLive = 0;
  // Gravity mode.
  Vec2 velocity;
  float radialAcceleration = 0, tangentialAcceleration = 0;
  // Radius mode.
  float angle = 0, anglePerSecond = 0;  // radians
  float radius = 0, radiusPerSecond = 0;
};

class ParticleSimulation {
 public:
  explicit ParticleSimulation(std::shared_ptr<const ParticleEmitterConfig> config);

  const ParticleEmitterConfig& config() const { return *config_; }

  // Emits what is due (born at `origin`), then moves every particle and drops the expired ones.
  void update(float dt, Vec2 origin);
  // Stops emitting; live particles play out.
  void stop() { active_ = false; }
  // Drops every particle and starts emitting again from the beginning.
  void reset();

  bool isActive() const { return active_; }
  // Done emitting and no particle left.
  bool isFinished() const { return !active_ && particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Every particle emitted since construction.
  uint64_t emittedCount() const { return emitted_; }
  double elapsed() const { return elapsed_; }

 private:
  void emit(Vec2 origin);
  void move(Particle& particle, float dt) const;

  std::shared_ptr<const ParticleEmitterConfig> config_;
  std::vector<Particle> particles_;
  bool active_ = true;
  double elapsed_ = 0;
  double emitCounter_ = 0;
  uint64_t emitted_ = 0;
};

}  // namespace reef
