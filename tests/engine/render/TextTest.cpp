/*
 * Checks text at two levels: the lines, sizes and bitmap that a label works out for itself, and
 * the pixels that appear once it is drawn. The atlas tests use a tiny digit map that their fixture
 * writes to disk first, so every expected colour follows from a cell's place in that map. Drawing
 * goes through one shared helper that centres the node in an image of the requested size. Failure
 * tests compare the length of the error log before and after, so lines logged earlier do not
 * disturb them.
 */
#include <gtest/gtest.h>

#include "GLTestFixture.h"
#include "base/Log.h"
#include "render/Label.h"
#include "render/LabelAtlas.h"

namespace reef {
namespace {

constexpr const char* kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

class TextTest : public testing::GLTestFixture {
 protected:
  // The pixel checks rely on the node being anchored at its middle: a node of exactly width x
  // height then covers the image from edge to edge.
  Image drawCentred(Node* node, int width, int height) {
    node->setPosition(width / 2.0f, height / 2.0f);
    return drawIntoTarget(*node, width, height);
  }

  // Columns of the bitmap that hold any ink.
  static std::pair<int, int> inkColumns(const Image& image) {
    // A bitmap without ink gives {width, -1}, so first > last marks the empty case.
    int first = image.width(), last = -1;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        // The alpha threshold leaves out the faintest antialiased edge pixels.
        if (image.pixel(x, y).a > 64) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    return {first, last};
  }
};

TEST_F(TextTest, WrapsAtSpacesWithinTheWidth) {
  RefPtr<Label> label(Label::createWithTTF("Wash her hair and make her shine", kFont, 24));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getLineCount(), 1);
  const float oneLine = label->getContentSize().height;
  label->setMaxLineWidth(150);
  ASSERT_GT(label->getLineCount(), 1);
  EXPECT_LE(label->getContentSize().width, 150);
  EXPECT_NEAR(label->getContentSize().height, oneLine * label->getLineCount(), 1.0f);
  std::u32string joined;
  for (const auto& line : label->lines()) {
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.back(), U' ');
    EXPECT_NE(line.front(), U' ');
    // Each wrap swallows exactly one space, so putting one back after every line rebuilds the
    // text; the last line adds the trailing space in the expected string.
    joined += line + U" ";
  }
  EXPECT_EQ(joined, U"Wash her hair and make her shine ");
}

TEST_F(TextTest, AWordLongerThanTheWidthIsCutBetweenLetters) {
  RefPtr<Label> label(Label::createWithTTF("Supercalifragilistic", kFont, 24));
  // With no space to break at, the only way to stay within 60 is to split the word itself.
  label->setMaxLineWidth(60);
  EXPECT_GT(label->getLineCount(), 2);
  EXPECT_LE(label->getContentSize().width, 60);
}

TEST_F(TextTest, LineBreaksAndUtf8) {
  // "é" in UTF-8, a line break and a stray continuation byte.
  RefPtr<Label> label(Label::createWithTTF("Caf\xC3\xA9\nok \x80", kFont, 20));
  ASSERT_EQ(label->getLineCount(), 2);
  EXPECT_EQ(label->lines()[0], U"Caf\u00E9");
  // The stray byte becomes one replacement character and neither ends the text nor vanishes. The
  // space before it stays because it is not at the end of the line.
  EXPECT_EQ(label->lines()[1], U"ok \uFFFD");
}

TEST_F(TextTest, AlignmentPlacesTheInk) {
  struct Case {
    TextHAlignment alignment;
    int minFirst, maxLast;
  };
  // In the 200 wide box, left-aligned ink must end by column 100, right-aligned ink must start at
  // 100 or later, and centred ink must keep to the middle half.
  for (const Case& c : {Case{TextHAlignment::LEFT, 0, 100}, Case{TextHAlignment::CENTER, 50, 150},
                        Case{TextHAlignment::RIGHT, 100, 200}}) {
    RefPtr<Label> label(Label::createWithTTF("Hi", kFont, 32, {200, 50}, c.alignment));
    const auto [first, last] = inkColumns(label->getBitmap());
    EXPECT_GE(first, c.minFirst) << static_cast<int>(c.alignment);
    EXPECT_LE(last, c.maxLast) << static_cast<int>(c.alignment);
    EXPECT_EQ(label->getContentSize(), Size(200, 50));
  }
}

TEST_F(TextTest, DrawsInItsTextColour) {
  RefPtr<Label> label(Label::createWithTTF("Gold", kFont, 40));
  label->setTextColor({255, 0, 0, 255});
  const Image image = drawCentred(label.get(), 128, 64);
  int red = 0, other = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Color4B p = image.pixel(x, y);
      // Only fully opaque pixels count as red. Blended edge pixels may miss that count, but even
      // they must carry no green or blue.
      if (p.a == 255 && p.r == 255) ++red;
      if (p.g > 0 || p.b > 0) ++other;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(other, 0);
}

TEST_F(TextTest, AMissingFontFailsWithOneErrorLine) {
  const size_t before = errorLines().size();
  EXPECT_EQ(Label::createWithTTF("x", "res/fonts/none.ttf", 20), nullptr);
  EXPECT_EQ(errorLines().size(), before + 1);
}

class LabelAtlasTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // Four 2x2 cells in a 4x4 map: '0' red, '1' green, '2' blue, '3' white.
    Image map(4, 4);
    const Color4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int cell = 0; cell < 4; ++cell) {
      for (int y = 0; y < 2; ++y) {
        // Integer division picks the row: cell 3 starts at x = 3 % 2 * 2 = 2, y = 3 / 2 * 2 = 2.
        for (int x = 0; x < 2; ++x) map.setPixel(cell % 2 * 2 + x, cell / 2 * 2 + y, colours[cell]);
      }
    }
    path = ::testing::TempDir() + "digits.png";
    ASSERT_TRUE(map.saveToFile(path));
  }
  std::string path;
};

TEST_F(LabelAtlasTest, EachCharacterShowsItsCell) {
  RefPtr<LabelAtlas> label(LabelAtlas::create("3021", path, 2, 2, '0'));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getContentSize(), Size(8, 2));
  // Nearest sampling keeps cell colours exact; linear filtering could mix neighbouring cells that
  // are only two pixels wide.
  label->getTexture()->setAliasTexParameters();
  const Image image = drawCentred(label.get(), 8, 2);
  // Each character covers two columns: '3' is white at 0-1, '0' red at 2-3, '2' blue at 4-5 and
  // '1' green at 6-7.
  EXPECT_EQ(rgba(image, 0, 0), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(rgba(image, 3, 1), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(rgba(image, 5, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(rgba(image, 7, 1), (std::array<int, 4>{0, 255, 0, 255}));

  label->setString("9/1");  // outside the map: empty cells
  const Image gaps = drawCentred(label.get(), 6, 2);
  // '9' lies past the last cell and '/' just before '0'. Both still take up their two columns, so
  // the green '1' starts at x = 4.
  EXPECT_EQ(rgba(gaps, 0, 0)[3], 0);
  EXPECT_EQ(rgba(gaps, 2, 0)[3], 0);
  EXPECT_EQ(rgba(gaps, 5, 0), (std::array<int, 4>{0, 255, 0, 255}));
}

TEST_F(LabelAtlasTest, CellsThatDoNotFitTheMapFail) {
  const size_t before = errorLines().size();
  // A cell 8 wide cannot fit a map 4 wide. This failure and the missing file below log one line
  // each.
  EXPECT_EQ(LabelAtlas::create("1", path, 8, 2, '0'), nullptr);
  EXPECT_EQ(LabelAtlas::create("1", "res/missing_digits.png", 2, 2, '0'), nullptr);
  EXPECT_EQ(errorLines().size(), before + 2);
}

}  // namespace
}  // namespace reef
