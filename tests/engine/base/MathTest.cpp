/*
 * Checks the matrix and rectangle arithmetic against values worked out by hand. The matrix tests
 * cover the order in which a product applies its parts, the direction of rotation and the inverse,
 * comparing within a small tolerance because of float rounding. The rectangle tests fix the edge
 * rules: borders belong to a rectangle, and touching counts as intersecting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Math.h"

namespace {

using reef::Mat4;
using reef::Rect;
using reef::Vec2;

// This is an absolute tolerance, suited to the modest coordinates used here.
constexpr float kTolerance = 1e-4f;

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNearIdentity(const Mat4& matrix) {
  const Mat4 identity = Mat4::identity();
  // The failing element's index is added to the message, since the loop checks all 16 on one
  // source line.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(matrix.m[i], identity.m[i], kTolerance) << "element " << i;
}

TEST(Mat4, ComposedTransformAppliesScaleThenRotationThenTranslation) {
  const Mat4 transform = Mat4::translation(10, 20) * Mat4::rotationZ(90) * Mat4::scale(2, 3);
  // (1, 1) scaled to (2, 3), turned a quarter clockwise to (3, -2), moved by (10, 20).
  expectNear(transform.transformPoint({1, 1}), {13, 18});
  // Scaling and rotation leave the origin in place, so only the translation shows.
  expectNear(transform.transformPoint({0, 0}), {10, 20});
}

TEST(Mat4, RotationIsClockwiseInDegrees) {
  struct Case {
    float degrees;
    Vec2 from, to;
  };
  // The sine and cosine of 45 degrees, about 0.7071.
  const float half = std::sqrt(0.5f);
  for (const Case& c : std::vector<Case>{{90, {1, 0}, {0, -1}},
                                         {90, {0, 1}, {1, 0}},
                                         {-90, {1, 0}, {0, 1}},
                                         {180, {1, 0}, {-1, 0}},
                                         {45, {1, 0}, {half, -half}},
                                         {360, {2, 5}, {2, 5}}}) {
    SCOPED_TRACE(c.degrees);
    expectNear(Mat4::rotationZ(c.degrees).transformPoint(c.from), c.to);
  }
}

TEST(Mat4, InverseUndoesATranslateRotateScale) {
  // The parts have z values and uneven scales, so an inverse that handled only x and y or assumed
  // one scale would show.
  const Mat4 transform = Mat4::translation(30, -12, 4) * Mat4::rotationZ(37) * Mat4::scale(2, 0.5f, 1.5f);
  const Mat4 inverse = transform.inverse();
  // Both orders are checked, because matrix products depend on order.
  expectNearIdentity(transform * inverse);
  expectNearIdentity(inverse * transform);
  for (Vec2 point : {Vec2{0, 0}, Vec2{1, 0}, Vec2{-7.5f, 3}, Vec2{320, 480}}) {
    expectNear(inverse.transformPoint(transform.transformPoint(point)), point);
  }
  // The transform moves the origin to its translation (30, -12, 4), so the inverse must bring that
  // point back to zero. With w = 1 the translation takes part, and w stays 1.
  const auto back = inverse.transformVector(30, -12, 4, 1);
  EXPECT_NEAR(back[0], 0, kTolerance);
  EXPECT_NEAR(back[1], 0, kTolerance);
  EXPECT_NEAR(back[2], 0, kTolerance);
  EXPECT_NEAR(back[3], 1, kTolerance);
}

// A zero x scale flattens the plane and makes the determinant 0, so there is no inverse. Callers
// get the identity and can't tell this from a real result.
TEST(Mat4, InverseOfASingularMatrixIsIdentity) { EXPECT_EQ(Mat4::scale(0, 1).inverse(), Mat4::identity()); }

TEST(Rect, ContainsPointIncludingItsEdges) {
  const Rect rect(10, 20, 100, 50);
  struct Case {
    Vec2 point;
    bool inside;
  };
  // The rectangle spans x 10 to 110 and y 20 to 70. The corner (110, 70) is therefore inside,
  // while 0.1 beyond any side is outside.
  for (const Case& c : std::vector<Case>{{{50, 40}, true},
                                         {{10, 20}, true},
                                         {{110, 70}, true},
                                         {{110, 20}, true},
                                         {{9.9f, 40}, false},
                                         {{110.1f, 40}, false},
                                         {{50, 19.9f}, false},
                                         {{50, 70.1f}, false}}) {
    EXPECT_EQ(rect.containsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
}

TEST(Rect, IntersectsWhenTheyOverlapOrTouch) {
  const Rect rect(0, 0, 10, 10);
  struct Case {
    Rect other;
    bool intersects;
  };
  // A rectangle starting at x = 10 shares just an edge with this one and counts, while one at x =
  // 11 leaves a gap of 1. The one at y = -6 ends at -1, below the edge at 0.
  for (const Case& c : std::vector<Case>{{{5, 5, 10, 10}, true},
                                         {{2, 2, 3, 3}, true},
                                         {{-5, -5, 30, 30}, true},
                                         {{10, 0, 5, 5}, true},
                                         {{11, 0, 5, 5}, false},
                                         {{0, -6, 5, 5}, false},
                                         {{-20, 3, 5, 5}, false},
                                         {{3, 20, 2, 2}, false}}) {
    EXPECT_EQ(rect.intersects(c.other), c.intersects) << c.other.origin.x << ", " << c.other.origin.y;
    // Swapping the two must not change the answer.
    EXPECT_EQ(c.other.intersects(rect), c.intersects) << c.other.origin.x << ", " << c.other.origin.y;
  }
}

TEST(Rect, UnionCoversBoth) {
  const Rect a(0, 0, 10, 10), b(20, -5, 5, 30);
  // b spans x 20 to 25 and y -5 to 25. Together with a that gives x 0 to 25 and y -5 to 25, so the
  // size is 25 x 30 and the gap between them is covered.
  EXPECT_EQ(a.unionWith(b), Rect(0, -5, 25, 30));
  EXPECT_EQ(b.unionWith(a), Rect(0, -5, 25, 30));
  // A rectangle that lies within a adds nothing.
  EXPECT_EQ(a.unionWith(Rect(2, 2, 3, 3)), a);
}

}  // namespace
