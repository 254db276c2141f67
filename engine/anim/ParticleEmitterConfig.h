// The settings of a particle emitter, read from a property-list (.plist)
// file with the usual emitter keys (docs/formats/particles.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Math.h"

namespace reef {

struct ParticleEmitterConfig {
  enum class Mode { Gravity, Radius };
  // Free: particles stay where they were born (in the world) while the emitter
  // moves. Relative: they follow the emitter's parent but not the emitter's own
  // moves. Grouped: they move with the emitter.
  enum class PositionType { Free, Relative, Grouped };

  Mode mode = Mode::Gravity;
  PositionType positionType = PositionType::Free;
  int maxParticles = 0;
  float duration = -1;  // seconds of emission; -1 emits forever
  float life = 0, lifeVariance = 0;
  float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
  Vec2 sourcePositionVariance;
  Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
  float startSize = 0, startSizeVariance = 0;
  float endSize = -1, endSizeVariance = 0;  // -1: the start size throughout
  float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;  // degrees, clockwise

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radius mode: particles circle the emitter, from the start radius to the end radius.
  float startRadius = 0, startRadiusVariance = 0;
  float endRadius = 0, endRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

  std::string texturePath;  // full path; empty when the file names none that exists
  // GL blend factors for premultiplied colour (a straight-alpha source factor
  // in the file is read as GL_ONE).
  uint32_t blendSource = 1, blendDestination = 0x0303;

  // Particles per second: maxParticles / life.
  float emissionRate() const { return life > 0 ? maxParticles / life : 0.0f; }

  // nullptr and one error line when the file is missing or is not an emitter.
  static std::shared_ptr<const ParticleEmitterConfig> loadFromFile(const std::string& file);
  // `folder` is where relative texture names are looked up; `sourceName` names it in errors.
  static std::shared_ptr<const ParticleEmitterConfig> parse(const std::string& xml, const std::string& folder,
                                                            const std::string& sourceName);
};

}  // namespace reef
