/*
 * Checks the size, range and error rules of the image, loading bar, digit label and text widgets.
 * The tests change a widget through its setters and read back its content size, its kept values
 * and the logged error lines, without drawing anything. Bad input is expected to leave the widget
 * usable and to be reported once, not on each later change.
 */
#include <cmath>
#include <limits>

#include "engine/ui/UiTestSupport.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace {

using reef::Rect;
using reef::Size;
using namespace reef::ui;

class WidgetKindsTest : public reef::testing::UiTest {
 protected:
  void TearDown() override {
    // The default font name is set by a static call and would outlast the test, so it is reset
    // before another one creates its texts.
    Text::setDefaultFontName("");
    UiTest::TearDown();
  }
};

TEST_F(WidgetKindsTest, ImagesFromFilesAndFrames) {
  reef::Texture2D* digits = reef::TextureCache::instance().addImage("res/ui/digits.png");
  ASSERT_NE(digits, nullptr);
  // The cells are 24 points wide and start with 0, so the region at x 24 is the digit 1.
  reef::SpriteFrameCache::instance().addSpriteFrameFromRegion("digit_one.png", digits, {24, 0, 24, 32});

  ImageView* image = ImageView::create("digit_one.png", TextureResType::Frame);
  EXPECT_EQ(image->getContentSize(), Size(24, 32));
  EXPECT_EQ(image->getRenderResType(), TextureResType::Frame);

  image->loadTexture("res/ui/star.png");
  EXPECT_EQ(image->getContentSize(), Size(80, 80)) << "the size follows the new picture";

  // Both kinds of source fail here, first a file and then a frame; each logs one error and leaves
  // picture and size alone.
  image->loadTexture("res/ui/missing.png");
  EXPECT_EQ(errorsMentioning({"missing.png"}), 1);
  image->loadTexture("no_such_frame.png", TextureResType::Frame);
  EXPECT_EQ(errorsMentioning({"no_such_frame.png"}), 1);
  EXPECT_EQ(image->getRenderFile(), "res/ui/star.png") << "a picture that fails keeps the old one";
  EXPECT_EQ(image->getContentSize(), Size(80, 80));

  // From here on the size belongs to the caller; the picture's own 64 x 64 can still be read from
  // getVirtualRendererSize.
  image->ignoreContentAdaptWithSize(false);
  image->setContentSize({300, 20});
  image->loadTexture("res/ui/card.png");
  EXPECT_EQ(image->getContentSize(), Size(300, 20)) << "a stretched image keeps its size";
  EXPECT_EQ(image->getVirtualRendererSize(), Size(64, 64));
}

TEST_F(WidgetKindsTest, LoadingBarPercentStaysInRange) {
  LoadingBar* bar = LoadingBar::create("res/ui/bar.png", 40);
  EXPECT_EQ(bar->getContentSize(), Size(400, 40));
  const float cases[][2] = {
      {40, 40}, {-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}, {62.5f, 62.5f}};
  // NaN fails every ordered comparison, so a plain clamp can let it through; it needs care of its
  // own to end up as 0.
  for (const auto& [given, kept] : cases) {
    bar->setPercent(given);
    EXPECT_EQ(bar->getPercent(), kept) << given;
  }
}

TEST_F(WidgetKindsTest, DigitAtlasSizeFollowsTheText) {
  TextAtlas* label = TextAtlas::create("0", "res/ui/digits.png", 24, 32, "0");
  EXPECT_EQ(label->getContentSize(), Size(24, 32));
  label->setString("99999");
  EXPECT_EQ(label->getContentSize(), Size(120, 32));
  // '+' comes before '0' in ASCII and so has no cell in the picture, yet it takes up 24 points: 3
  // x 24 = 72.
  label->setString("1+2");
  EXPECT_EQ(label->getContentSize(), Size(72, 32)) << "a character outside the map keeps its cell";
  EXPECT_TRUE(reef::errorLines().empty());

  // The zero width and the two-character start string are reported separately, and the text is
  // kept even so.
  TextAtlas* broken = TextAtlas::create("12", "res/ui/digits.png", 0, 32, "00");
  EXPECT_EQ(errorsMentioning({"item size 0x32"}), 1);
  EXPECT_EQ(errorsMentioning({"start character '00'"}), 1);
  EXPECT_EQ(broken->getString(), "12");
}

TEST_F(WidgetKindsTest, TextsUseTheDefaultFontAndReportAMissingOneOnce) {
  Text* plain = Text::create("Pearl", "", 30);
  plain->setString("Pearl!");
  EXPECT_EQ(plain->getContentSize(), Size(0, 0)) << "no font anywhere: nothing to measure";
  EXPECT_EQ(errorsMentioning({"no font"}), 1);

  Text::setDefaultFontName("ComicNeue-Bold.otf");
  plain->setString("Pearl");
  const Size measured = plain->getContentSize();
  EXPECT_GT(measured.width, 40);
  EXPECT_GT(measured.height, 20);
  plain->setString("Pearl and Coral");
  EXPECT_GT(plain->getContentSize().width, measured.width);

  Text* lost = Text::create("Hello", "res/fonts/nothere.ttf", 30);
  lost->setString("Hello again");
  lost->setFontSize(40);
  EXPECT_EQ(errorsMentioning({"nothere.ttf"}), 1);
}

TEST_F(WidgetKindsTest, TextAreaWrapsAndKeepsItsSize) {
  Text* text = Text::create("A long line that has to wrap inside the box", "ComicNeue-Bold.otf", 24);
  const float oneLine = text->getContentSize().height;
  text->setTextAreaSize({160, 0});
  EXPECT_EQ(text->getContentSize().width, 160);
  EXPECT_GT(text->getContentSize().height, oneLine * 2) << "only a width: the height follows the lines";
  // With both dimensions given, the size is the box itself, however many lines the text takes.
  text->setTextAreaSize({160, 50});
  EXPECT_EQ(text->getContentSize(), Size(160, 50));
}

}  // namespace
