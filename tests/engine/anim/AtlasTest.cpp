/*
 * Reads texture atlas text and checks the pages, regions and texture coordinates it yields. Valid
 * input comes from the box fixture and an inline string. Bad input must give a null atlas and
 * exactly one error line, so the log is cleared before such an attempt.
 */
#include <gtest/gtest.h>

#include "AnimFixtures.h"
#include "anim/Atlas.h"
#include "base/Log.h"

namespace {

TEST(Atlas, LoadsPagesAndRegionsWithTextureCoordinates) {
  auto atlas = reef::Atlas::loadFromFile(anim_test::fixturePath("box.atlas"));
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->pages().size(), 1u);
  EXPECT_EQ(atlas->pages()[0].imagePath, anim_test::fixturePath("box.png"));
  EXPECT_EQ(atlas->pages()[0].width, 256);
  const reef::AtlasRegion* lid = atlas->findRegion("box_lid");
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(lid->x, 120);
  EXPECT_EQ(lid->width, 130);
  // Coordinates are pixels divided by the page size: the right edge is (120 + 130) / 256, the
  // bottom edge 30 / 128.
  EXPECT_FLOAT_EQ(lid->u0, 120 / 256.0f);
  EXPECT_FLOAT_EQ(lid->u1, 250 / 256.0f);
  EXPECT_FLOAT_EQ(lid->v0, 0);
  EXPECT_FLOAT_EQ(lid->v1, 30 / 128.0f);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST(Atlas, RegionsBelongToTheirPage) {
  // Mixes both line endings, a blank line and a # comment, which the parser has to accept. Region
  // two ends at 8 + 8 = 16, the page height, so touching the edge is allowed.
  auto atlas = reef::Atlas::parse(
      "page a.png 64 64\nregion one 0 0 8 8\r\n\n# second\npage b.png 32 16\nregion two 16 8 16 8\n", "/art/",
      "pages");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->pages()[1].imagePath, "/art/b.png");
  EXPECT_EQ(atlas->findRegion("one")->page, 0);
  EXPECT_EQ(atlas->findRegion("two")->page, 1);
  EXPECT_FLOAT_EQ(atlas->findRegion("two")->v1, 1.0f);
}

TEST(Atlas, BadTextIsRejectedWithOneErrorLine) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Only one thing is wrong per row. In "outside the page" 6 + 4 = 10 exceeds the width of 8; in
  // the two integer rows the sum 2147483647 + 4 doesn't fit a 32-bit int.
  const Case cases[] = {
      {"region before page", "region a 0 0 4 4\n"},
      {"unknown statement", "page a.png 8 8\nsprite a 0 0 4 4\n"},
      {"missing number", "page a.png 8 8\nregion a 0 0 4\n"},
      {"not a number", "page a.png 8 8\nregion a 0 zero 4 4\n"},
      {"extra field", "page a.png 8 8\nregion a 0 0 4 4 rotated\n"},
      {"outside the page", "page a.png 8 8\nregion a 6 0 4 4\n"},
      {"right edge past the integers", "page a.png 8 8\nregion a 2147483647 0 4 4\n"},
      {"bottom edge past the integers", "page a.png 8 8\nregion a 0 2147483647 4 4\n"},
      {"empty region", "page a.png 8 8\nregion a 0 0 0 4\n"},
      {"duplicate name", "page a.png 8 8\nregion a 0 0 4 4\nregion a 4 4 4 4\n"},
      {"page without size", "page a.png\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reef::clearErrorLines();
    EXPECT_EQ(reef::Atlas::parse(c.text, "", c.name), nullptr);
    EXPECT_EQ(reef::errorLines().size(), 1u);
  }
}

TEST(Atlas, MissingFileIsOneErrorLine) {
  reef::clearErrorLines();
  EXPECT_EQ(reef::Atlas::loadFromFile("/no/such.atlas"), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

}  // namespace
