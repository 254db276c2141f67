// Easing curves: each maps progress t in [0, 1] to eased progress with
// f(0) = 0 and f(1) = 1 exactly (t outside [0, 1] gives those end values).
// Back and elastic curves leave [0, 1] in between: they overshoot.
//
//   node->runAction(EaseAction::create(ScaleTo::create(0.3f, 1), easing::Curve::BackOut));
//   float y = from + (to - from) * easing::sineInOut(t);  // a timeline key, a scroll
#pragma once

namespace reef::easing {

float linear(float t);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// 2^(10 (t - 1)) scaled to meet 0 and 1 without a jump next to the ends.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// Overshoot 1.70158: about 10 % past the end (before the start for backIn).
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// A sine wave of `period` under the exponential envelope.
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float bounceIn(float t);
float bounceOut(float t);
// Power curves: t^rate, t^(1/rate), and rate-in then rate-out.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

enum class Curve {
  Linear,
  QuadraticIn,
  QuadraticOut,
  QuadraticInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  SineIn,
  SineOut,
  SineInOut,
  ExponentialIn,
  ExponentialOut,
  ExponentialInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  BounceIn,
  BounceOut,
  EaseIn,
  EaseOut,
  EaseInOut,
};

// `parameter` is the rate of EaseIn/EaseOut/EaseInOut and the period of the
// elastic curves; the other curves ignore it.
float evaluate(Curve curve, float t, float parameter);
// 2 for the rates, 0.3 for the periods.
float defaultParameter(Curve curve);
// The counterpart for a reversed action: In <-> Out; in-out curves stay.
Curve reversed(Curve curve);

}  // namespace reef::easing
