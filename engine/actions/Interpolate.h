// Interpolation for actions: exact at both ends, so that update(1) leaves
// exactly the end value; colour and opacity channels are rounded and clamped
// because eased progress may overshoot.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/Math.h"

namespace reef {

inline float interpolate(float from, float to, float t) { return from * (1 - t) + to * t; }

inline Vec2 interpolate(Vec2 from, Vec2 to, float t) {
  return {interpolate(from.x, to.x, t), interpolate(from.y, to.y, t)};
}

inline uint8_t toChannel(float value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace reef
