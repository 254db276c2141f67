/*
 * Computes the easing curves and picks one by its Curve value. The curve functions share
 * withExactEnds(), directly or through another curve, so a formula only has to be right between
 * the ends. Several Out and in-out curves are built by mirroring or halving an In curve.
 * evaluate() is the entry for callers that hold a Curve, with defaultParameter() and reversed()
 * supplying the values that go with it.
 */
#include "actions/Easing.h"

#include <cmath>

namespace reef::easing {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kOvershoot = 1.70158f;

// Formulas are evaluated inside (0, 1) only, so both ends are exact.
template <typename Formula>
float withExactEnds(float t, Formula formula) {
  // Progress that already overshoots, say 1.1 from an outer ease, is held at the end here.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return formula(t);
}

}  // namespace

float linear(float t) {
  return withExactEnds(t, [](float x) { return x; });
}

float quadraticIn(float t) {
  return withExactEnds(t, [](float x) { return x * x; });
}

float quadraticOut(float t) {
  return withExactEnds(t, [](float x) { return x * (2 - x); });
}

float quadraticInOut(float t) {
  return withExactEnds(t, [](float x) {
    // Doubling x gives each half its own unit range: t = 0.25 becomes 0.5 and yields 0.125, t =
    // 0.75 becomes 1.5, then 0.5, and yields 0.875. The halves meet at 0.5.
    x *= 2;
    if (x < 1) return 0.5f * x * x;
    x -= 1;
    return -0.5f * (x * (x - 2) - 1);
  });
}

float cubicIn(float t) {
  return withExactEnds(t, [](float x) { return x * x * x; });
}

float cubicOut(float t) {
  return withExactEnds(t, [](float x) {
    // The shifted x runs from -1 to 0, so its cube climbs from -1 to 0 and the added 1 lifts it
    // into range: t = 0.5 gives 0.875.
    x -= 1;
    return x * x * x + 1;
  });
}

float cubicInOut(float t) {
  return withExactEnds(t, [](float x) {
    x *= 2;
    if (x < 1) return 0.5f * x * x * x;
    // Shifts by 2, not by 1 as the quadratic does, because the cube keeps its sign: t = 0.75
    // becomes -0.5 and yields 0.5 * (-0.125 + 2) = 0.9375.
    x -= 2;
    return 0.5f * (x * x * x + 2);
  });
}

float sineIn(float t) {
  return withExactEnds(t, [](float x) { return 1 - std::cos(x * kPi / 2); });
}

float sineOut(float t) {
  return withExactEnds(t, [](float x) { return std::sin(x * kPi / 2); });
}

float sineInOut(float t) {
  // Half a cosine wave turned upside down and scaled to 0 to 1: t = 0.25 gives about 0.146.
  return withExactEnds(t, [](float x) { return -0.5f * (std::cos(kPi * x) - 1); });
}

// 2^(10 (t - 1)), shifted and scaled to meet 0 and 1: the plain form jumps
// by 2^-10 next to the ends, which shows at the start of every repeated round.
float exponentialIn(float t) {
  // 1023 is 2^10 - 1, the numerator's value at x = 1. Halfway the result is 31 / 1023, about 0.03.
  return withExactEnds(t, [](float x) { return (std::exp2(10 * x) - 1) / 1023; });
}

// Mirrors the In curve in time and value; it needs no end check of its own, as exponentialIn()
// returns exactly 0 and 1 there.
float exponentialOut(float t) { return 1 - exponentialIn(1 - t); }

float exponentialInOut(float t) {
  return withExactEnds(t, [](float x) {
    return x < 0.5f ? 0.5f * exponentialIn(2 * x) : 0.5f + 0.5f * exponentialOut(2 * x - 1);
  });
}

float backIn(float t) {
  // The bracket is negative until x reaches about 0.63, which pulls the motion back first: x = 0.5
  // gives about -0.088.
  return withExactEnds(t, [](float x) { return x * x * ((kOvershoot + 1) * x - kOvershoot); });
}

float backOut(float t) {
  return withExactEnds(t, [](float x) {
    x -= 1;
    return x * x * ((kOvershoot + 1) * x + kOvershoot) + 1;
  });
}

float backInOut(float t) {
  return withExactEnds(t, [](float x) {
    // Each half is scaled by 0.5, which would halve the overshoot too; the larger s keeps the dip
    // at about 0.1.
    constexpr float s = kOvershoot * 1.525f;
    x *= 2;
    if (x < 1) return 0.5f * x * x * ((s + 1) * x - s);
    x -= 2;
    return 0.5f * (x * x * ((s + 1) * x + s) + 2);
  });
}

// A sine of `period` under the exponential envelope above (continuous at both ends).
float elasticIn(float t, float period) {
  return withExactEnds(t, [period](float x) {
    // A quarter period puts the sine at -1 when x = 1, so the negated product arrives at 1.
    // `period` is a divisor and must not be 0.
    const float shift = period / 4;
    return -exponentialIn(x) * std::sin((x - 1 - shift) * 2 * kPi / period);
  });
}

float elasticOut(float t, float period) { return 1 - elasticIn(1 - t, period); }

float bounceOut(float t) {
  return withExactEnds(t, [](float x) {
    // k is 2.75 squared, so the first arc reaches 1 at x = 1 / 2.75. Each later arc is a parabola
    // around its own middle, with low points at 0.75, 0.9375 and 0.984375, and touches 1 where it
    // meets the next. For x = 0.5 the second arc gives 0.015625 + 0.75 = 0.765625.
    constexpr float k = 7.5625f;
    if (x < 1 / 2.75f) return k * x * x;
    if (x < 2 / 2.75f) {
      x -= 1.5f / 2.75f;
      return k * x * x + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
      x -= 2.25f / 2.75f;
      return k * x * x + 0.9375f;
    }
    x -= 2.625f / 2.75f;
    return k * x * x + 0.984375f;
  });
}

float bounceIn(float t) {
  return withExactEnds(t, [](float x) { return 1 - bounceOut(1 - x); });
}

float easeIn(float t, float rate) {
  return withExactEnds(t, [rate](float x) { return std::pow(x, rate); });
}

float easeOut(float t, float rate) {
  // The reciprocal exponent makes this the inverse function of easeIn(): at rate 2 it takes 0.25
  // to 0.5, and easeIn() takes 0.5 back to 0.25. `rate` must not be 0.
  return withExactEnds(t, [rate](float x) { return std::pow(x, 1 / rate); });
}

float easeInOut(float t, float rate) {
  return withExactEnds(t, [rate](float x) {
    x *= 2;
    if (x < 1) return 0.5f * std::pow(x, rate);
    // Mirrors the first half around the middle: t = 0.75 at rate 2 gives 1 - 0.5 * 0.25 = 0.875.
    return 1 - 0.5f * std::pow(2 - x, rate);
  });
}

float evaluate(Curve curve, float t, float parameter) {
  switch (curve) {
    case Curve::Linear:
      return linear(t);
    case Curve::QuadraticIn:
      return quadraticIn(t);
    case Curve::QuadraticOut:
      return quadraticOut(t);
    case Curve::QuadraticInOut:
      return quadraticInOut(t);
    case Curve::CubicIn:
      return cubicIn(t);
    case Curve::CubicOut:
      return cubicOut(t);
    case Curve::CubicInOut:
      return cubicInOut(t);
    case Curve::SineIn:
      return sineIn(t);
    case Curve::SineOut:
      return sineOut(t);
    case Curve::SineInOut:
      return sineInOut(t);
    case Curve::ExponentialIn:
      return exponentialIn(t);
    case Curve::ExponentialOut:
      return exponentialOut(t);
    case Curve::ExponentialInOut:
      return exponentialInOut(t);
    case Curve::BackIn:
      return backIn(t);
    case Curve::BackOut:
      return backOut(t);
    case Curve::BackInOut:
      return backInOut(t);
    case Curve::ElasticIn:
      return elasticIn(t, parameter);
    case Curve::ElasticOut:
      return elasticOut(t, parameter);
    case Curve::BounceIn:
      return bounceIn(t);
    case Curve::BounceOut:
      return bounceOut(t);
    case Curve::EaseIn:
      return easeIn(t, parameter);
    case Curve::EaseOut:
      return easeOut(t, parameter);
    case Curve::EaseInOut:
      return easeInOut(t, parameter);
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new Curve lacks a case.
  return linear(t);
}

float defaultParameter(Curve curve) {
  switch (curve) {
    case Curve::ElasticIn:
    case Curve::ElasticOut:
      return 0.3f;
    case Curve::EaseIn:
    case Curve::EaseOut:
    case Curve::EaseInOut:
      return 2;
    default:
      return 0;
  }
}

// For the pairs from Quadratic to Bounce the counterpart is 1 - f(1 - t), the same motion seen
// backwards.
Curve reversed(Curve curve) {
  switch (curve) {
    case Curve::QuadraticIn:
      return Curve::QuadraticOut;
    case Curve::QuadraticOut:
      return Curve::QuadraticIn;
    case Curve::CubicIn:
      return Curve::CubicOut;
    case Curve::CubicOut:
      return Curve::CubicIn;
    case Curve::SineIn:
      return Curve::SineOut;
    case Curve::SineOut:
      return Curve::SineIn;
    case Curve::ExponentialIn:
      return Curve::ExponentialOut;
    case Curve::ExponentialOut:
      return Curve::ExponentialIn;
    case Curve::BackIn:
      return Curve::BackOut;
    case Curve::BackOut:
      return Curve::BackIn;
    case Curve::ElasticIn:
      return Curve::ElasticOut;
    case Curve::ElasticOut:
      return Curve::ElasticIn;
    case Curve::BounceIn:
      return Curve::BounceOut;
    case Curve::BounceOut:
      return Curve::BounceIn;
    case Curve::EaseIn:
      return Curve::EaseOut;
    case Curve::EaseOut:
      return Curve::EaseIn;
    default:
      // Linear and the in-out curves are their own mirror image.
      return curve;
  }
}

}  // namespace reef::easing
