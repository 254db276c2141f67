/*
 * Table-driven checks of the small text parsers: integers to and from text, braced points and
 * rectangles, and braced lists. Each table row carries the input and the expected result, and its
 * PrintTo supplies readable text for failure messages. The tables also pin down what malformed
 * input gives: zeros, a partly filled result or an empty list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "Support/SupCString.h"
#include "Support/SupString.h"
#include "Support/SupUtils.h"

namespace {

using sup::SupCString;
using sup::SupString;
using sup::SupUtils;

TEST(SupString, Int2StringWritesPlainDecimal) {
  EXPECT_EQ(SupString::int2String(0), "0");
  EXPECT_EQ(SupString::int2String(175), "175");
  EXPECT_EQ(SupString::int2String(-42), "-42");
  // The magnitude of LLONG_MIN doesn't fit in a long long, so a conversion that simply negates the
  // number would overflow here.
  EXPECT_EQ(SupString::int2String(LLONG_MIN), "-9223372036854775808");
}

struct IntCase {
  const char* text;
  int expected;
};

// Streaming a null char pointer is undefined, and null is one of the tested inputs.
void PrintTo(const IntCase& c, std::ostream* os) { *os << (c.text ? c.text : "null"); }

class SupCStringCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(SupCStringCases, ReadsTheLeadingInteger) {
  EXPECT_EQ(SupCString::string2Int(GetParam().text), GetParam().expected)
      << (GetParam().text ? GetParam().text : "null");
}

// Leading white space and a sign are accepted and reading stops at the first character that isn't
// a digit, so "12abc" gives 12 and "3.9" gives 3. Text without a number, empty text and null give
// 0. Numbers beyond the int range are clamped to INT_MAX or INT_MIN instead of wrapping.
INSTANTIATE_TEST_SUITE_P(SupTexts, SupCStringCases,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"  -7", -7}, IntCase{"+3", 3},
                                           IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{nullptr, 0}, IntCase{"\t\n9", 9}, IntCase{"3.9", 3},
                                           IntCase{"99999999999", INT_MAX}, IntCase{"-99999999999", INT_MIN}),
                         testing_names::NumberedAndPrinted());

struct PointCase {
  const char* text;
  float x, y;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << (c.text ? c.text : "null"); }

class SupPointCases : public ::testing::TestWithParam<PointCase> {};

// The values are plain floats with no error flag, so a caller can't tell a failed parse from a
// real {0,0}.
TEST_P(SupPointCases, ParsesBracedPairs) {
  const reef::Vec2 point = SupUtils::toPoint(GetParam().text);
  EXPECT_FLOAT_EQ(point.x, GetParam().x);
  EXPECT_FLOAT_EQ(point.y, GetParam().y);
}

// Reading goes from left to right and keeps what it had when it stopped. "{7}" keeps x = 7,
// "{x,4}" fails at the first number and never reaches the 4, and in "{ 1 , 2 }" the space before
// the comma ends the reading after 1. Without the opening brace both stay 0.
INSTANTIATE_TEST_SUITE_P(SupTexts, SupPointCases,
                         ::testing::Values(PointCase{"{12.5,-3}", 12.5f, -3.0f}, PointCase{"12,3", 0, 0},
                                           PointCase{nullptr, 0, 0}, PointCase{"{7}", 7, 0},
                                           PointCase{"{x,4}", 0, 0}, PointCase{"{ 1 , 2 }", 1, 0},
                                           PointCase{"{1e2,-0.5}", 100, -0.5f}, PointCase{"", 0, 0}),
                         testing_names::NumberedAndPrinted());

struct RectCase {
  const char* text;
  float x, y, w, h;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << (c.text ? c.text : "null"); }

class SupRectCases : public ::testing::TestWithParam<RectCase> {};

TEST_P(SupRectCases, ParsesOriginAndSize) {
  const reef::Rect rect = SupUtils::toRect(GetParam().text);
  EXPECT_FLOAT_EQ(rect.origin.x, GetParam().x);
  EXPECT_FLOAT_EQ(rect.origin.y, GetParam().y);
  EXPECT_FLOAT_EQ(rect.size.width, GetParam().w);
  EXPECT_FLOAT_EQ(rect.size.height, GetParam().h);
}

// As with points, "{1,2}" keeps the origin and leaves the size at zero, while a missing brace
// loses all four numbers, even well-formed ones.
INSTANTIATE_TEST_SUITE_P(SupTexts, SupRectCases,
                         ::testing::Values(RectCase{"{0,0,100,50}", 0, 0, 100, 50},
                                           RectCase{"{-5.5,10,20,30}", -5.5f, 10, 20, 30},
                                           RectCase{"{1,2}", 1, 2, 0, 0}, RectCase{"0,0,100,50", 0, 0, 0, 0},
                                           RectCase{nullptr, 0, 0, 0, 0}),
                         testing_names::NumberedAndPrinted());

// The pieces are compared in order, and empty strings among them count.
struct SplitCase {
  std::string text;
  std::string delimiter;
  std::vector<std::string> pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.text << " by '" << c.delimiter << "'"; }

class SupSplitCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SupSplitCases, CutsTheBracedText) {
  EXPECT_EQ(SupUtils::SplitString(GetParam().text, GetParam().delimiter), GetParam().pieces)
      << GetParam().text << " by '" << GetParam().delimiter << "'";
}

// The text must begin with the brace; even a space before it gives an empty list. The list ends at
// the first closing brace, so "{1,2}3,4}" gives 1 and 2, or at the end of the text if there is
// none. Empty pieces are kept, so "{,}" gives two, but "{}" gives none. The delimiter may be
// longer than one character, and an empty one leaves the content in one piece.
INSTANTIATE_TEST_SUITE_P(
    SupTexts, SupSplitCases,
    ::testing::Values(SplitCase{"{1,2,3}", ",", {"1", "2", "3"}}, SplitCase{"{}", ",", {}},
                      SplitCase{"{5,,6}", ",", {"5", "", "6"}}, SplitCase{"1,2,3", ",", {}},
                      SplitCase{"", ",", {}}, SplitCase{"{7;8}", ";", {"7", "8"}},
                      SplitCase{"{7}", ",", {"7"}}, SplitCase{"{1,2", ",", {"1", "2"}},
                      SplitCase{"{1,2}3,4}", ",", {"1", "2"}}, SplitCase{"{,}", ",", {"", ""}},
                      SplitCase{"{1,2,}", ",", {"1", "2", ""}}, SplitCase{"{a::b::c}", "::", {"a", "b", "c"}},
                      SplitCase{" {1,2}", ",", {}}, SplitCase{"{1,2}", "", {"1,2"}}),
    testing_names::NumberedAndPrinted());

// 400 four-digit numbers with 399 commas and two braces make 2001 characters, so a fixed buffer of
// a smaller size would cut the list.
TEST(SupUtils, SplitStringKeepsLongLists) {
  std::string text = "{";
  std::vector<std::string> expected;
  for (int i = 0; i < 400; ++i) {
    // The comma goes before each number but the first; a trailing one would add an empty piece.
    if (i) text += ",";
    text += std::to_string(1000 + i);
    expected.push_back(std::to_string(1000 + i));
  }
  text += "}";
  EXPECT_EQ(SupUtils::SplitString(text, ","), expected);
}

TEST(SupUtils, SplitStringToIntReadsEachPiece) {
  EXPECT_EQ(SupUtils::SplitStringToInt("{7;8}", ";"), (std::vector<int>{7, 8}));
  EXPECT_EQ(SupUtils::SplitStringToInt("7,8", ","), (std::vector<int>{}));
  // Pieces that hold no number become 0 instead of being dropped, so the later numbers keep their
  // positions: the empty second piece is the 0 between 5 and -6.
  EXPECT_EQ(SupUtils::SplitStringToInt("{5,,-6, 9}", ","), (std::vector<int>{5, 0, -6, 9}));
  EXPECT_EQ(SupUtils::SplitStringToInt("{105,-1,x}", ","), (std::vector<int>{105, -1, 0}));
}

}  // namespace
