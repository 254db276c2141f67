// The vertex that every batched draw uses: world-space position, texture
// coordinate and premultiplied colour. It is the layout behind the standard
// attributes a_position, a_texCoord and a_color.
#pragma once

#include <array>
#include <cstdint>

#include "base/Math.h"

namespace reef {

struct Vertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  Color4B color;
};

// Four corners: bottom-left, bottom-right, top-left, top-right.
using QuadVertices = std::array<Vertex, 4>;

// A tint and opacity as the premultiplied vertex colour the shaders expect.
inline Color4B premultipliedColor(Color3B color, uint8_t opacity) {
  auto scale = [opacity](uint8_t c) { return static_cast<uint8_t>((c * opacity + 127) / 255); };
  return {scale(color.r), scale(color.g), scale(color.b), opacity};
}

inline Color4B premultipliedColor(const Color4F& color) {
  auto clamp01 = [](float f) { return f < 0 ? 0.0f : (f > 1 ? 1.0f : f); };
  const float a = clamp01(color.a);
  auto channel = [&](float c) { return static_cast<uint8_t>(clamp01(c) * a * 255.0f + 0.5f); };
  return {channel(color.r), channel(color.g), channel(color.b), static_cast<uint8_t>(a * 255.0f + 0.5f)};
}

}  // namespace reef
