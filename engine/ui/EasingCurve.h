// The easing curves that timeline keyframes and scroll views name: a curve
// maps progress t in [0, 1] onto eased progress (0 at 0, 1 at 1; back and
// elastic curves overshoot in between).
#pragma once

#include <optional>
#include <string_view>

namespace reef::ui {

enum class EasingCurve {
  Linear,
  // Holds the keyframe's value until the next keyframe.
  Constant,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
};

float applyEasing(EasingCurve curve, float t);

// The curve of a layout file's name ("linear", "sineIn", "backOut", ...).
std::optional<EasingCurve> easingCurveFromName(std::string_view name);

}  // namespace reef::ui
