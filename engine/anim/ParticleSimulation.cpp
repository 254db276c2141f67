/*
 * Emits, ages and moves the particles of one emitter. An update first adds the births that are
 * due, then ages and moves the whole list, newborn particles included. Emission draws random start
 * and end values once and stores the difference as a rate per second, so later steps only
 * integrate and need no more random numbers.
 */
#include "anim/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace reef {
namespace {

// Sums of float frame times fall a hair short of round values; this close counts as reached.
constexpr double kEmitEpsilon = 1e-6;
constexpr double kTimeEpsilon = 1e-5;

// Uniform in [-1, 1), from the C library generator the game seeds.
float randomMinus1To1() { return static_cast<float>(std::rand() / 2147483648.0 * 2.0 - 1.0); }

float vary(float value, float variance) { return value + variance * randomMinus1To1(); }

Color4F varyColor(const Color4F& value, const Color4F& variance) {
  const auto channel = [](float v, float var) { return std::clamp(vary(v, var), 0.0f, 1.0f); };
  return {channel(value.r, variance.r), channel(value.g, variance.g), channel(value.b, variance.b),
          channel(value.a, variance.a)};
}

}  // namespace

ParticleSimulation::ParticleSimulation(std::shared_ptr<const ParticleEmitterConfig> config)
    : config_(std::move(config)) {
  // Updates emit only below this count, so the list does not reallocate during play.
  particles_.reserve(config_->maxParticles);
}

// The emitted total is left alone because it counts from construction, not from the last restart.
void ParticleSimulation::reset() {
  particles_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

void ParticleSimulation::update(float dt, Vec2 origin) {
  const ParticleEmitterConfig& c = *config_;
  if (active_) {
    const size_t capacity = static_cast<size_t>(c.maxParticles);
    // The counter carries fractions of a particle between frames: 100 particles with a life of 2 s
    // give 50 per second, so a 0.05 s step adds 2.5, two are born and 0.5 remains. It does not
    // grow while the emitter is full, which would otherwise save up births for a burst.
    if (particles_.size() < capacity) emitCounter_ += static_cast<double>(dt) * c.emissionRate();
    while (particles_.size() < capacity && emitCounter_ + kEmitEpsilon >= 1) {
      emit(origin);
      emitCounter_ -= 1;
    }
    elapsed_ += dt;
    // A negative duration never ends, while a duration of 0 ends after the first update.
    if (c.duration >= 0 && elapsed_ + kTimeEpsilon >= c.duration) active_ = false;
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& particle = particles_[i];
    particle.timeToLive -= dt;
    if (particle.timeToLive > 0) {
      move(particle, dt);
      ++i;
    } else {
      // The last particle fills the gap, and the index stays put so that this one is processed
      // next. Removal is cheap but does not keep the particles in birth order.
      particle = particles_.back();
      particles_.pop_back();
    }
  }
}

void ParticleSimulation::emit(Vec2 origin) {
  const ParticleEmitterConfig& c = *config_;
  Particle p;
  p.origin = origin;
  p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
  // Guards the divisions below when the drawn life is 0; such a particle is dropped later in the
  // same update.
  const float life = std::max(p.timeToLive, 1e-6f);
  p.offset = {c.sourcePositionVariance.x * randomMinus1To1(), c.sourcePositionVariance.y * randomMinus1To1()};

  p.color = varyColor(c.startColor, c.startColorVariance);
  const Color4F end = varyColor(c.endColor, c.endColorVariance);
  p.colorPerSecond = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                      (end.a - p.color.a) / life};

  p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
  if (c.endSize >= 0) p.sizePerSecond = (std::max(0.0f, vary(c.endSize, c.endSizeVariance)) - p.size) / life;

  p.rotation = vary(c.startSpin, c.startSpinVariance);
  p.rotationPerSecond = (vary(c.endSpin, c.endSpinVariance) - p.rotation) / life;

  const float direction = degreesToRadians(vary(c.angle, c.angleVariance));
  if (c.mode == ParticleEmitterConfig::Mode::Gravity) {
    const float speed = vary(c.speed, c.speedVariance);
    p.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
    p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
  } else {
    p.radius = vary(c.startRadius, c.startRadiusVariance);
    p.radiusPerSecond = (vary(c.endRadius, c.endRadiusVariance) - p.radius) / life;
    p.angle = direction;
    p.anglePerSecond = degreesToRadians(vary(c.rotatePerSecond, c.rotatePerSecondVariance));
    // Replaces the offset drawn above, since in this mode the position follows from angle and
    // radius alone.
    p.offset = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSimulation::move(Particle& p, float dt) const {
  if (config_->mode == ParticleEmitterConfig::Mode::Gravity) {
    // The radial direction points away from the birth point, and the tangential one is a quarter
    // turn counter-clockwise from it: (1, 0) gives (0, 1).
    const Vec2 radial = p.offset.normalized();
    const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
    p.velocity += (radial * p.radialAcceleration + tangential + config_->gravity) * dt;
    p.offset += p.velocity * dt;
  } else {
    p.angle += p.anglePerSecond * dt;
    p.radius += p.radiusPerSecond * dt;
    p.offset = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
  }
  p.color.r += p.colorPerSecond.r * dt;
  p.color.g += p.colorPerSecond.g * dt;
  p.color.b += p.colorPerSecond.b * dt;
  p.color.a += p.colorPerSecond.a * dt;
  p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
  p.rotation += p.rotationPerSecond * dt;
}

}  // namespace reef
