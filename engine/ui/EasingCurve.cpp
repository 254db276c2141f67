/*
 * Evaluates easing curves by enum value and finds a curve by its name. applyEasing() limits
 * progress to [0, 1] and then calls the actions module or a formula here. The local families are
 * written only as out-curves; inFromOut() and inOutFromOut() derive the other two forms from them.
 * A new curve needs its enumerator, a case in the switch and a row in the name table.
 */
#include "ui/EasingCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "actions/Easing.h"

namespace reef::ui {
namespace {

// The in-curve is the out-curve played backwards; in-out joins both halves.
template <typename Out>
float inFromOut(Out out, float t) {
  // Power 4 at t = 0.5: out gives 0.9375, so the in-curve gives 0.0625, which is 0.5 to the
  // fourth.
  return 1 - out(1 - t);
}
// The first half runs the in-curve at double speed and half height, the second half the out-curve
// likewise, raised by 0.5. With power 4, t = 0.25 gives 0.0625 * 0.5 = 0.03125 and t = 0.75 gives
// 0.9375 * 0.5 + 0.5 = 0.96875. The halves meet at 0.5 only if out(0) is 0.
template <typename Out>
float inOutFromOut(Out out, float t) {
  return t < 0.5f ? inFromOut(out, t * 2) * 0.5f : out(t * 2 - 1) * 0.5f + 0.5f;
}

float powerOut(float t, int power) { return 1 - std::pow(1 - t, static_cast<float>(power)); }

// A quarter circle: t = 0.5 gives sqrt(0.75), about 0.866. The lower bound keeps sqrt from the
// negative argument that a t below 0 would give.
float circleOut(float t) { return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1))); }

}  // namespace

float applyEasing(EasingCurve curve, float t) {
  // Curves the actions module has come from there; the others are built on the same pattern.
  auto quartOut = [](float x) { return powerOut(x, 4); };
  auto quintOut = [](float x) { return powerOut(x, 5); };
  // The wrapper fixes the call to one argument, the form the templates expect.
  auto elasticOut = [](float x) { return easing::elasticOut(x); };
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case EasingCurve::Linear:
      return t;
    case EasingCurve::Constant:
      // At t = 0.99 this is still 0; the jump comes at 1, where the clamp also puts any later t.
      return t >= 1 ? 1.0f : 0.0f;
    case EasingCurve::SineIn:
      return easing::sineIn(t);
    case EasingCurve::SineOut:
      return easing::sineOut(t);
    case EasingCurve::SineInOut:
      return easing::sineInOut(t);
    case EasingCurve::QuadIn:
      return easing::quadraticIn(t);
    case EasingCurve::QuadOut:
      return easing::quadraticOut(t);
    case EasingCurve::QuadInOut:
      return easing::quadraticInOut(t);
    case EasingCurve::CubicIn:
      return easing::cubicIn(t);
    case EasingCurve::CubicOut:
      return easing::cubicOut(t);
    case EasingCurve::CubicInOut:
      return easing::cubicInOut(t);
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
      return easing::exponentialIn(t);
    case EasingCurve::ExpoOut:
      return easing::exponentialOut(t);
    case EasingCurve::ExpoInOut:
      return easing::exponentialInOut(t);
    case EasingCurve::CircIn:
      return inFromOut(circleOut, t);
    case EasingCurve::CircOut:
      return circleOut(t);
    case EasingCurve::CircInOut:
      return inOutFromOut(circleOut, t);
    case EasingCurve::BackIn:
      return easing::backIn(t);
    case EasingCurve::BackOut:
      return easing::backOut(t);
    case EasingCurve::BackInOut:
      return easing::backInOut(t);
    case EasingCurve::ElasticIn:
      return easing::elasticIn(t);
    case EasingCurve::ElasticOut:
      return easing::elasticOut(t);
    case EasingCurve::ElasticInOut:
      return inOutFromOut(elasticOut, t);
    case EasingCurve::BounceIn:
      return easing::bounceIn(t);
    case EasingCurve::BounceOut:
      return easing::bounceOut(t);
    case EasingCurve::BounceInOut:
      return inOutFromOut(easing::bounceOut, t);
  }
  // Reached only by a value that is none of the enumerators, which then eases linearly.
  return t;
}

// The match is exact, including case: "sineIn" is found, while "SineIn" gives no value and leaves
// the caller to decide.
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
