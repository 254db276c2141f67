/*
 * Checks the easing curves as plain functions of progress from 0 to 1, then checks that EaseAction
 * applies them to a real move. The curve tests need no scene and use TEST; those with a node use
 * the action fixture and step it by frames. allCurves() feeds the checks on end values and
 * overshoot, while known values, mirror symmetry and the enum lookup have tables of their own. The
 * action tests compare node positions with curve values, so they rely on the curves being right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/EaseAction.h"
#include "actions/Easing.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "base/Ref.h"

namespace actions_test {
namespace {

namespace easing = reef::easing;
using Curve = easing::Curve;

struct Named {
  // More than a label for failures: the overshoot test sorts the curves by how this name begins.
  std::string name;
  std::function<float(float)> f;
};

// A curve has to be listed here to get the end value and overshoot checks. Functions with a second
// parameter are wrapped in lambdas because a function pointer does not carry default arguments,
// and std::function<float(float)> calls with one argument. A curve that leaves the 0 to 1 range
// needs a name starting with "back" or "elastic".
std::vector<Named> allCurves() {
  return {
      {"linear", easing::linear},
      {"quadraticIn", easing::quadraticIn},
      {"quadraticOut", easing::quadraticOut},
      {"quadraticInOut", easing::quadraticInOut},
      {"cubicIn", easing::cubicIn},
      {"cubicOut", easing::cubicOut},
      {"cubicInOut", easing::cubicInOut},
      {"sineIn", easing::sineIn},
      {"sineOut", easing::sineOut},
      {"sineInOut", easing::sineInOut},
      {"exponentialIn", easing::exponentialIn},
      {"exponentialOut", easing::exponentialOut},
      {"exponentialInOut", easing::exponentialInOut},
      {"backIn", easing::backIn},
      {"backOut", easing::backOut},
      {"backInOut", easing::backInOut},
      {"elasticIn", [](float t) { return easing::elasticIn(t); }},
      {"elasticOut", [](float t) { return easing::elasticOut(t); }},
      {"bounceIn", easing::bounceIn},
      {"bounceOut", easing::bounceOut},
      {"easeIn 3", [](float t) { return easing::easeIn(t, 3); }},
      {"easeOut 2", [](float t) { return easing::easeOut(t, 2); }},
      {"easeInOut 3", [](float t) { return easing::easeInOut(t, 3); }},
  };
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const Named& c : allCurves()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.f(0), 0.0f);
    EXPECT_EQ(c.f(1), 1.0f);
    // Progress outside 0 to 1 is held at the end values, so a caller may overshoot the time
    // without moving past the target.
    EXPECT_EQ(c.f(-0.5f), 0.0f);
    EXPECT_EQ(c.f(1.5f), 1.0f);
    // No jump next to the exact end values.
    EXPECT_NEAR(c.f(1e-7f), 0, 1e-3);
    // 1 - 1e-7f is still below 1 as a float, so this tests the curve itself and not the exact end.
    // A much smaller step, such as 1e-8f, would round to 1.
    EXPECT_NEAR(c.f(1 - 1e-7f), 1, 1e-3);
  }
}

TEST(Easing, KnownValuesInBetween) {
  // The exponential values fit (2^(10t) - 1) / 1023, which is exactly 0 and 1 at the ends: at 0.5
  // it is (32 - 1) / 1023. The InOut curve at 0.25 is half of that, 15.5 / 1023. easeOut(0.25, 2)
  // is 0.5, the square root of 0.25, so it takes the inverse of the rate as its exponent.
  struct Case {
    std::string name;
    float value, expected;
  } cases[] = {
      {"quadraticIn(0.5)", easing::quadraticIn(0.5f), 0.25f},
      {"quadraticOut(0.5)", easing::quadraticOut(0.5f), 0.75f},
      {"quadraticInOut(0.25)", easing::quadraticInOut(0.25f), 0.125f},
      {"cubicIn(0.5)", easing::cubicIn(0.5f), 0.125f},
      {"cubicOut(0.5)", easing::cubicOut(0.5f), 0.875f},
      {"cubicInOut(0.75)", easing::cubicInOut(0.75f), 0.9375f},
      {"sineIn(0.5)", easing::sineIn(0.5f), 1 - std::sqrt(0.5f)},
      {"sineOut(0.5)", easing::sineOut(0.5f), std::sqrt(0.5f)},
      {"sineInOut(0.25)", easing::sineInOut(0.25f), 0.5f - 0.5f * std::sqrt(0.5f)},
      {"exponentialIn(0.5)", easing::exponentialIn(0.5f), 31 / 1023.0f},
      {"exponentialOut(0.5)", easing::exponentialOut(0.5f), 1 - 31 / 1023.0f},
      {"exponentialInOut(0.25)", easing::exponentialInOut(0.25f), 15.5f / 1023},
      {"backIn(0.5)", easing::backIn(0.5f), -0.0876975f},
      {"backOut(0.5)", easing::backOut(0.5f), 1.0876975f},
      {"backInOut(0.5)", easing::backInOut(0.5f), 0.5f},
      {"backInOut(0.25)", easing::backInOut(0.25f), -0.0996818f},
      {"elasticIn(0.5)", easing::elasticIn(0.5f), -15.5f / 1023},
      {"elasticOut(0.5)", easing::elasticOut(0.5f), 1 + 15.5f / 1023},
      {"elasticOut(0.5, 0.5)", easing::elasticOut(0.5f, 0.5f), 1 - 31 / 1023.0f},
      {"bounceOut(0.5)", easing::bounceOut(0.5f), 0.765625f},
      {"bounceOut(1/2.75)", easing::bounceOut(1 / 2.75f), 1.0f},
      {"bounceIn(0.5)", easing::bounceIn(0.5f), 0.234375f},
      {"easeIn(0.5, 2)", easing::easeIn(0.5f, 2), 0.25f},
      {"easeOut(0.25, 2)", easing::easeOut(0.25f, 2), 0.5f},
      {"easeInOut(0.25, 2)", easing::easeInOut(0.25f, 2), 0.125f},
      {"easeInOut(0.75, 2)", easing::easeInOut(0.75f, 2), 0.875f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-5) << c.name;
}

TEST(Easing, OutCurvesMirrorTheInCurves) {
  struct Pair {
    std::string name;
    std::function<float(float)> in, out;
  } pairs[] = {
      {"quadratic", easing::quadraticIn, easing::quadraticOut},
      {"cubic", easing::cubicIn, easing::cubicOut},
      {"sine", easing::sineIn, easing::sineOut},
      {"exponential", easing::exponentialIn, easing::exponentialOut},
      {"back", easing::backIn, easing::backOut},
      {"elastic", [](float t) { return easing::elasticIn(t); },
       [](float t) { return easing::elasticOut(t); }},
      {"bounce", easing::bounceIn, easing::bounceOut},
  };
  // An Out curve is its In curve turned by 180 degrees: quadraticOut(0.25) = 1 - 0.75 * 0.75 =
  // 0.4375. easeIn and easeOut are not in the table because powers of 2 and 1/2 do not mirror each
  // other this way: easeOut(0.25, 2) is 0.5.
  for (const Pair& p : pairs) {
    for (float t = 0.05f; t < 1; t += 0.05f) {
      EXPECT_NEAR(p.out(t), 1 - p.in(1 - t), 1e-5) << p.name << " at " << t;
    }
  }
}

TEST(Easing, InOutCurvesAreSymmetric) {
  const std::function<float(float)> curves[] = {
      easing::quadraticInOut,   easing::cubicInOut, easing::sineInOut,
      easing::exponentialInOut, easing::backInOut,  [](float t) { return easing::easeInOut(t, 2.5f); }};
  for (const auto& f : curves) {
    EXPECT_NEAR(f(0.5f), 0.5f, 1e-6);
    // Only the lower half is walked, since each step also checks its partner: quadraticInOut is
    // 0.125 at 0.25 and so must be 0.875 at 0.75.
    for (float t = 0.05f; t < 0.5f; t += 0.05f) EXPECT_NEAR(f(1 - t), 1 - f(t), 1e-5) << "at " << t;
  }
}

TEST(Easing, BackAndElasticOvershootTheOthersStayInRange) {
  for (const Named& c : allCurves()) {
    // Starting from the allowed range, the two values move only if a sample falls outside it.
    float lowest = 0, highest = 1;
    for (int i = 1; i < 1000; ++i) {
      const float v = c.f(i / 1000.0f);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    const bool overshoots = c.name.rfind("back", 0) == 0 || c.name.rfind("elastic", 0) == 0;
    // Comparing the two flags checks both directions: a back or elastic curve that stays in range
    // fails just like any other curve that leaves it. The 1e-3 margin absorbs rounding.
    EXPECT_EQ(overshoots, lowest < -1e-3 || highest > 1 + 1e-3) << c.name;
    // About 10 % for the back curves.
    if (c.name == "backOut") {
      EXPECT_NEAR(highest, 1.1f, 0.01f);
    }
    if (c.name == "backIn") {
      EXPECT_NEAR(lowest, -0.1f, 0.01f);
    }
  }
}

TEST(Easing, EvaluateMatchesTheNamedFunctions) {
  const struct {
    Curve curve;
    std::function<float(float)> f;
  } table[] = {
      {Curve::Linear, easing::linear},
      {Curve::QuadraticInOut, easing::quadraticInOut},
      {Curve::SineOut, easing::sineOut},
      {Curve::ExponentialIn, easing::exponentialIn},
      {Curve::BackOut, easing::backOut},
      {Curve::ElasticIn, [](float t) { return easing::elasticIn(t, 0.3f); }},
      {Curve::BounceIn, easing::bounceIn},
      {Curve::EaseOut, [](float t) { return easing::easeOut(t, 2); }},
  };
  for (const auto& row : table) {
    for (float t : {0.1f, 0.37f, 0.8f}) {
      // Exact equality is meant: evaluate() with the default parameter has to give the same float
      // as the direct call. The elastic and ease rows also pin their defaults, 0.3 and 2.
      EXPECT_EQ(easing::evaluate(row.curve, t, easing::defaultParameter(row.curve)), row.f(t));
    }
  }
  EXPECT_EQ(easing::reversed(Curve::ExponentialIn), Curve::ExponentialOut);
  EXPECT_EQ(easing::reversed(Curve::BackOut), Curve::BackIn);
  // An InOut curve is its own reverse because it is symmetric about its midpoint.
  EXPECT_EQ(easing::reversed(Curve::SineInOut), Curve::SineInOut);
}

class EaseActionTest : public ActionFixture {};

TEST_F(EaseActionTest, FollowsTheCurveAndEndsExactly) {
  node->setPosition(0, 0);
  node->runAction(reef::EaseAction::create(reef::MoveTo::create(1, {100, 0}), Curve::QuadraticIn));
  // Half the time gives 0.5 * 0.5 = 0.25 of the way, so x is 25 and not 50.
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
  frames(29);
  EXPECT_LT(node->getPositionX(), 100);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EaseActionTest, ParameterSetsTheRate) {
  node->setPosition(0, 0);
  // With rate 3, half time gives 0.5^3 = 0.125 of the way; a rate of 2 would give 25.
  node->runAction(reef::EaseAction::create(reef::MoveTo::create(1, {100, 0}), Curve::EaseIn, 3));
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3);
}

TEST_F(EaseActionTest, ReverseRunsTheMirroredCurve) {
  node->setPosition(0, 0);
  reef::RefPtr<reef::EaseAction> forward =
      reef::EaseAction::create(reef::MoveBy::create(1, {100, 0}), Curve::ExponentialIn);
  // Reversing has to swap the curve as well as negate the move. At time u on the way back x is 100
  // * (1 - out(u)), which equals 100 * in(1 - u); with the In curve kept, the path would differ
  // although both ends would still match.
  reef::RefPtr<reef::EaseAction> backward = forward->reverse();
  ASSERT_TRUE(backward);
  EXPECT_EQ(backward->getCurve(), Curve::ExponentialOut);
  node->runAction(forward.get());
  frames(60);
  node->runAction(backward.get());
  frames(15);
  // Played backwards in time: the position at 1/4 of the way back is the forward one at 3/4.
  EXPECT_NEAR(node->getPositionX(), 100 * easing::exponentialIn(0.75f), 1e-2);
  frames(45);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
}

TEST_F(EaseActionTest, CloneKeepsCurveAndParameter) {
  node->setPosition(0, 0);
  reef::RefPtr<reef::EaseAction> original =
      reef::EaseAction::create(reef::MoveTo::create(1, {100, 0}), Curve::EaseInOut, 3);
  // Only the clone runs, so the result depends on what was copied. Rate 3 at a quarter of the time
  // gives 0.5 * 0.5^3 = 0.0625, x = 6.25, while a rate of 2 would give 12.5.
  node->runAction(original->clone());
  frames(15);
  EXPECT_NEAR(node->getPositionX(), 100 * easing::easeInOut(0.25f, 3), 1e-3);
}

}  // namespace
}  // namespace actions_test
