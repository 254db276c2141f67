/*
 * Checks easing curves, which map progress from 0 to 1 onto an eased fraction, and the keyframe
 * track that uses them to blend between keys.
 */
#include <gtest/gtest.h>

#include "anim/Curve.h"
#include "anim/KeyframeCurve.h"

namespace {

using reef::Curve;

TEST(Curve, LinearSteppedAndBezierShapes) {
  EXPECT_FLOAT_EQ(Curve::linear().apply(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Curve::stepped().apply(0.99f), 0.0f);
  EXPECT_FLOAT_EQ(Curve::stepped().apply(1.0f), 1.0f);

  const Curve easeIn = Curve::bezier(0.5f, 0, 1, 1);
  EXPECT_NEAR(easeIn.apply(0), 0, 1e-5);
  EXPECT_NEAR(easeIn.apply(1), 1, 1e-5);
  EXPECT_LT(easeIn.apply(0.5f), 0.3f);

  // The control points mirror each other around the centre, so the curve passes 0.5 halfway and
  // its value at 0.25 equals one minus its value at 0.75.
  const Curve easeInOut = Curve::bezier(0.42f, 0, 0.58f, 1);
  EXPECT_NEAR(easeInOut.apply(0.5f), 0.5f, 1e-4);
  EXPECT_NEAR(easeInOut.apply(0.25f), 1 - easeInOut.apply(0.75f), 1e-4);
  float previous = 0;
  for (int i = 1; i <= 20; ++i) {
    const float value = easeInOut.apply(i / 20.0f);
    EXPECT_GE(value, previous);
    previous = value;
  }
  // A Bézier that overshoots goes past the end value on the way.
  EXPECT_GT(Curve::bezier(0.3f, 1.5f, 0.7f, 1.5f).apply(0.5f), 1.0f);
}

// A key's curve shapes the segment that begins at it: the stepped first key still gives 10 at 0.9,
// while the linear second key gives 30 halfway from 20 to 40.
TEST(KeyframeCurve, HoldsOutsideItsKeysAndUsesEachSegmentsCurve) {
  reef::KeyframeCurve<1> keys;
  keys.add({0.5f, {10}, Curve::stepped()});
  keys.add({1.0f, {20}, Curve::linear()});
  keys.add({2.0f, {40}, Curve::linear()});
  EXPECT_FLOAT_EQ(keys.valuesAt(0)[0], 10);
  EXPECT_FLOAT_EQ(keys.valuesAt(0.9f)[0], 10);
  EXPECT_FLOAT_EQ(keys.valuesAt(1.0f)[0], 20);
  EXPECT_FLOAT_EQ(keys.valuesAt(1.5f)[0], 30);
  EXPECT_FLOAT_EQ(keys.valuesAt(5)[0], 40);
}

}  // namespace
