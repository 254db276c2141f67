#include "anim/Curve.h"

#include <algorithm>

namespace reef {
namespace {

// One coordinate of the cubic Bézier with end points 0 and 1.
float cubic(float p1, float p2, float t) {
  const float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve curve(Kind::Bezier);
  curve.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
  curve.cy1_ = cy1;
  curve.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
  curve.cy2_ = cy2;
  return curve;
}

float Curve::apply(float timeFraction) const {
  const float x = std::clamp(timeFraction, 0.0f, 1.0f);
  switch (kind_) {
    case Kind::Linear:
      return x;
    case Kind::Stepped:
      return x < 1 ? 0.0f : 1.0f;
    case Kind::Bezier:
      break;
  }
  // With the control x values in 0-1 the curve's x grows with t, so bisection finds t.
  float low = 0, high = 1, t = x;
  for (int i = 0; i < 24; ++i) {
    const float atT = cubic(cx1_, cx2_, t);
    if (atT < x)
      low = t;
    else
      high = t;
    t = (low + high) * 0.5f;
  }
  return cubic(cy1_, cy2_, t);
}

}  // namespace reef
