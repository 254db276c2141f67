// How a keyed value moves to the next key: straight, held, or along a
// cubic Bézier curve from (0, 0) to (1, 1) (x: time fraction, y: value fraction).
#pragma once

namespace reef {

class Curve {
 public:
  enum class Kind { Linear, Stepped, Bezier };

  static Curve linear() { return Curve(Kind::Linear); }
  static Curve stepped() { return Curve(Kind::Stepped); }
  // cx1 and cx2 are clamped to 0-1 so that time never runs backwards.
  static Curve bezier(float cx1, float cy1, float cx2, float cy2);

  Kind kind() const { return kind_; }
  // The value fraction at a time fraction in 0-1.
  float apply(float timeFraction) const;

 private:
  explicit Curve(Kind kind) : kind_(kind) {}
  Kind kind_;
  float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace reef
