#include "ui/EasingCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Math.h"

namespace reef::ui {
namespace {

constexpr float kBackOvershoot = 1.70158f;

float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const float period = 0.3f;
  return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
}

// The in-curve is the out-curve played backwards; in-out joins both halves.
template <typename Out>
float inFromOut(Out out, float t) {
  return 1 - out(1 - t);
}
template <typename Out>
float inOutFromOut(Out out, float t) {
  return t < 0.5f ? inFromOut(out, t * 2) * 0.5f : out(t * 2 - 1) * 0.5f + 0.5f;
}

float powerOut(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }

}  // namespace

float applyEasing(EasingCurve curve, float t) {
  auto sineOut = [](float x) { return std::sin(x * kPi / 2); };
  auto quadOut = [](float x) { return powerOut(x, 2); };
  auto cubicOut = [](float x) { return powerOut(x, 3); };
  auto quartOut = [](float x) { return powerOut(x, 4); };
  auto quintOut = [](float x) { return powerOut(x, 5); };
  auto expoOut = [](float x) { return x >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * x); };
  auto circOut = [](float x) { return std::sqrt(std::max(0.0f, 1 - (x - 1) * (x - 1))); };
  auto backOut = [](float x) {
    x -= 1;
    return x * x * ((kBackOvershoot + 1) * x + kBackOvershoot) + 1;
  };
  switch (curve) {
    case EasingCurve::Linear:
      return t;
    case EasingCurve::Constant:
      return t >= 1 ? 1.0f : 0.0f;
    case EasingCurve::SineIn:
      return inFromOut(sineOut, t);
    case EasingCurve::SineOut:
      return sineOut(t);
    case EasingCurve::SineInOut:
      return inOutFromOut(sineOut, t);
    case EasingCurve::QuadIn:
      return inFromOut(quadOut, t);
    case EasingCurve::QuadOut:
      return quadOut(t);
    case EasingCurve::QuadInOut:
      return inOutFromOut(quadOut, t);
    case EasingCurve::CubicIn:
      return inFromOut(cubicOut, t);
    case EasingCurve::CubicOut:
      return cubicOut(t);
    case EasingCurve::CubicInOut:
      return inOutFromOut(cubicOut, t);
    case EasingCurve::QuartIn:
      return inFromOut(quartOut, t);
    case EasingCurve::QuartOut:
      return quartOut(t);
    case EasingCurve::QuartInOut:
      return inOutFromOut(quartOut, t);
    case EasingCurve::QuintIn:
      return inFromOut(quintOut, t);
    case EasingCurve::QuintOut:
      return quintOut(t);
    case EasingCurve::QuintInOut:
      return inOutFromOut(quintOut, t);
    case EasingCurve::ExpoIn:
      return t <= 0 ? 0.0f : inFromOut(expoOut, t);
    case EasingCurve::ExpoOut:
      return expoOut(t);
    case EasingCurve::ExpoInOut:
      return t <= 0 ? 0.0f : inOutFromOut(expoOut, t);
    case EasingCurve::CircIn:
      return inFromOut(circOut, t);
    case EasingCurve::CircOut:
      return circOut(t);
    case EasingCurve::CircInOut:
      return inOutFromOut(circOut, t);
    case EasingCurve::BackIn:
      return inFromOut(backOut, t);
    case EasingCurve::BackOut:
      return backOut(t);
    case EasingCurve::BackInOut:
      return inOutFromOut(backOut, t);
    case EasingCurve::ElasticIn:
      return inFromOut(elasticOut, t);
    case EasingCurve::ElasticOut:
      return elasticOut(t);
    case EasingCurve::ElasticInOut:
      return inOutFromOut(elasticOut, t);
    case EasingCurve::BounceIn:
      return inFromOut(bounceOut, t);
    case EasingCurve::BounceOut:
      return bounceOut(t);
    case EasingCurve::BounceInOut:
      return inOutFromOut(bounceOut, t);
  }
  return t;
}

std::optional<EasingCurve> easingCurveFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, EasingCurve> kNames[] = {
      {"linear", EasingCurve::Linear},
      {"constant", EasingCurve::Constant},
      {"sineIn", EasingCurve::SineIn},
      {"sineOut", EasingCurve::SineOut},
      {"sineInOut", EasingCurve::SineInOut},
      {"quadIn", EasingCurve::QuadIn},
      {"quadOut", EasingCurve::QuadOut},
      {"quadInOut", EasingCurve::QuadInOut},
      {"cubicIn", EasingCurve::CubicIn},
      {"cubicOut", EasingCurve::CubicOut},
      {"cubicInOut", EasingCurve::CubicInOut},
      {"quartIn", EasingCurve::QuartIn},
      {"quartOut", EasingCurve::QuartOut},
      {"quartInOut", EasingCurve::QuartInOut},
      {"quintIn", EasingCurve::QuintIn},
      {"quintOut", EasingCurve::QuintOut},
      {"quintInOut", EasingCurve::QuintInOut},
      {"expoIn", EasingCurve::ExpoIn},
      {"expoOut", EasingCurve::ExpoOut},
      {"expoInOut", EasingCurve::ExpoInOut},
      {"circIn", EasingCurve::CircIn},
      {"circOut", EasingCurve::CircOut},
      {"circInOut", EasingCurve::CircInOut},
      {"backIn", EasingCurve::BackIn},
      {"backOut", EasingCurve::BackOut},
      {"backInOut", EasingCurve::BackInOut},
      {"elasticIn", EasingCurve::ElasticIn},
      {"elasticOut", EasingCurve::ElasticOut},
      {"elasticInOut", EasingCurve::ElasticInOut},
      {"bounceIn", EasingCurve::BounceIn},
      {"bounceOut", EasingCurve::BounceOut},
      {"bounceInOut", EasingCurve::BounceInOut},
  };
  for (const auto& [text, curve] : kNames) {
    if (text == name) return curve;
  }
  return std::nullopt;
}

}  // namespace reef::ui
