/*
 * Feeds screen sizes to SupLayoutInit and checks the design area and stretch factors that come out
 * through the SUP_ values. The area starts from 640 x 960 and grows along one side until it has
 * the screen's proportions. The result is shared by the tests, so a test that ends on another size
 * sets 640 x 960 again before the next one runs.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseNames.h"
#include "Support/SupLayout.h"
#include "base/Log.h"
#include "scene/Director.h"

namespace {

struct ScreenCase {
  float width, height;
  float designW, designH;
  float scaleX, scaleY;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class SupLayoutCases : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // Runs after a failed expectation too, so a stretched layout can't leak into later tests.
  void TearDown() override { sup::SupLayout::SupLayoutInit(reef::Size(640, 960)); }
};

TEST_P(SupLayoutCases, DesignAreaKeepsTheScreenRatioAndHolds640x960) {
  const ScreenCase& c = GetParam();
  sup::SupLayout::SupLayoutInit(reef::Size(c.width, c.height));
  EXPECT_NEAR(SUP_DEFAULT_W, c.designW, 0.01f);
  EXPECT_NEAR(SUP_DEFAULT_H, c.designH, 0.01f);
  EXPECT_NEAR(SUP_SCALE_X, c.scaleX, 0.0001f);
  EXPECT_NEAR(SUP_SCALE_Y, c.scaleY, 0.0001f);
  // At most one side is stretched; the other keeps its authored length and a factor of 1.
  EXPECT_TRUE(SUP_SCALE_X == 1.0f || SUP_SCALE_Y == 1.0f);
  EXPECT_NEAR(SUP_DEFAULT_W / SUP_DEFAULT_H, c.width / c.height, 0.0001f);
}

// The limit is the ratio 2:3. 720 x 1280 is narrower, so the width stays 640, the height becomes
// 640 * 1280 / 720 = 1137.78 and scaleY is 1137.78 / 960 = 1.18519. 1536 x 2048 is wider, so the
// height stays 960 and the width becomes 720, a scaleX of 1.125.
INSTANTIATE_TEST_SUITE_P(SupScreens, SupLayoutCases,
                         ::testing::Values(ScreenCase{720, 1280, 640, 1137.78f, 1.0f, 1.18519f},
                                           ScreenCase{1536, 2048, 720, 960, 1.125f, 1.0f},
                                           ScreenCase{640, 960, 640, 960, 1.0f, 1.0f},
                                           ScreenCase{1080, 1620, 640, 960, 1.0f, 1.0f},
                                           ScreenCase{2048, 1536, 1280, 960, 2.0f, 1.0f},
                                           ScreenCase{1080, 2340, 640, 1386.67f, 1.0f, 1.44444f}),
                         testing_names::Printed());

TEST(SupLayout, ExactlyTwoByThreeIsNotStretched) {
  sup::SupLayout::SupLayoutInit(reef::Size(1000, 1500));
  EXPECT_EQ(SUP_DEFAULT_W, 640.0f);
  EXPECT_EQ(SUP_DEFAULT_H, 960.0f);
  EXPECT_EQ(SUP_SCALE_X, 1.0f);
  EXPECT_EQ(SUP_SCALE_Y, 1.0f);
}

TEST(SupLayout, ReadsTheWindowSizeFromTheDirector) {
  reef::Director& director = reef::Director::instance();
  const reef::Size saved = director.getFrameSize();
  director.setFrameSize(reef::Size(1536, 2048));
  sup::SupLayout::SupLayoutInit();
  EXPECT_FLOAT_EQ(SUP_DEFAULT_W, 720.0f);
  EXPECT_FLOAT_EQ(SUP_SCALE_X, 1.125f);
  // The director is shared as well, so its frame size goes back along with the layout.
  director.setFrameSize(saved);
  sup::SupLayout::SupLayoutInit(reef::Size(640, 960));
}

TEST(SupLayout, ScreenWithoutAreaKeepsTheAuthoredSize) {
  reef::clearErrorLines();
  sup::SupLayout::SupLayoutInit(reef::Size(0, 0));
  EXPECT_EQ(SUP_DEFAULT_W, 640.0f);
  EXPECT_EQ(SUP_DEFAULT_H, 960.0f);
  EXPECT_EQ(SUP_SCALE_X, 1.0f);
  EXPECT_EQ(SUP_SCALE_Y, 1.0f);
  // A height of zero gives no ratio to work with: the call logs one line and falls back to the
  // unstretched values.
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

}  // namespace
