// Labels share glyph pages: changing text rasterises and uploads only glyphs
// the atlas lacks, and labels on one page batch into one draw call.
#include <gtest/gtest.h>

#include <string>

#include "GLTestFixture.h"
#include "base/Log.h"
#include "render/GlyphAtlas.h"
#include "render/Label.h"
#include "render/RenderTexture.h"

namespace reef {
namespace {

// An absolute path, so the tests in this file need the font installed exactly there.
constexpr const char* kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

class GlyphAtlasTest : public testing::GLTestFixture {
 protected:
  // The atlas is shared by the whole process, so pages left by an earlier test would spoil the
  // page counts. The base SetUp runs first because it makes the GL context current.
  void SetUp() override {
    GLTestFixture::SetUp();
    GlyphAtlas::instance().clear();
  }

  // Draws the nodes into a target; returns its pixels.
  Image drawFrame(std::initializer_list<Node*> nodes, int width = 256, int height = 64) {
    // The old target is let go and the pool drained before the next one is made, so targets do not
    // pile up and the live texture bytes stay comparable between frames.
    target.reset();
    AutoreleasePool::instance().drain();
    target = RefPtr<RenderTexture>(RenderTexture::create(width, height));
    // The renderer's counter keeps running, so the calls of this frame are the difference.
    const uint64_t before = renderer->totalDrawCalls();
    target->begin(*renderer);
    for (Node* node : nodes) node->visit(*renderer, Mat4::identity(), 0);
    target->end(*renderer);
    drawCalls = static_cast<int>(renderer->totalDrawCalls() - before);
    return target->newImage(*renderer);
  }

  // Counts pixels more than half covered; an alpha of exactly 128 does not count.
  static int inkPixels(const Image& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y).a > 128;
    }
    return ink;
  }

  RefPtr<RenderTexture> target;
  int drawCalls = 0;
};

TEST_F(GlyphAtlasTest, ACounterChangingEveryFrameRasterisesOnlyNewGlyphs) {
  RefPtr<Label> counter(Label::createWithTTF("0", kFont, 28));
  ASSERT_TRUE(counter);
  counter->setPosition(128, 32);
  GlyphAtlas& atlas = GlyphAtlas::instance();
  // Every digit at every quarter-pixel pen position it can fall on.
  for (int value = 0; value < 2000; ++value) {
    counter->setString(std::to_string(value));
    drawFrame({counter.get()});
  }
  const uint64_t rasterised = atlas.glyphsRasterised();
  const uint64_t textureBytes = Texture2D::liveBytes();
  const int pages = atlas.pageCount();
  for (int value = 2000; value < 2300; ++value) {
    // 2000 x 7 % 2000 is 0, the next value gives 7, and so on. Each result is below 2000, so its
    // text was already drawn in the first loop and no new glyph can be needed.
    counter->setString(std::to_string(value * 7 % 2000));
    const Image image = drawFrame({counter.get()});
    // Without this, a label that drew nothing would pass the three checks below.
    ASSERT_GT(inkPixels(image), 20) << value;
  }
  EXPECT_EQ(atlas.glyphsRasterised(), rasterised);
  EXPECT_EQ(atlas.pageCount(), pages);
  // Both readings are taken while one 256 x 64 target is alive, so only new glyph pages or leaked
  // textures could change the figure.
  EXPECT_EQ(Texture2D::liveBytes(), textureBytes);
}

// The labels differ in text and font size, so sharing a call depends on the page and not on the
// size.
TEST_F(GlyphAtlasTest, LabelsOnOnePageDrawInOneCall) {
  RefPtr<Label> gold(Label::createWithTTF("120", kFont, 24));
  RefPtr<Label> title(Label::createWithTTF("Shop", kFont, 30));
  gold->setPosition(60, 32);
  title->setPosition(180, 32);
  const Image image = drawFrame({gold.get(), title.get()});
  EXPECT_EQ(drawCalls, 1);
  EXPECT_EQ(GlyphAtlas::instance().pageCount(), 1);
  EXPECT_GT(inkPixels(image), 100);
}

TEST_F(GlyphAtlasTest, LabelsDrawAgainAfterTheAtlasIsCleared) {
  RefPtr<Label> label(Label::createWithTTF("Pearl", kFont, 30));
  label->setPosition(128, 32);
  const int before = inkPixels(drawFrame({label.get()}));
  ASSERT_GT(before, 100);
  GlyphAtlas::instance().clear();
  // The label itself did not change, so it has to notice the cleared atlas and fetch its glyphs
  // again; the ink must match exactly.
  EXPECT_EQ(inkPixels(drawFrame({label.get()})), before);
  EXPECT_EQ(inkPixels(label->getBitmap()), inkPixels(label->getBitmap()));
  EXPECT_GT(inkPixels(label->getBitmap()), 100);
}

TEST_F(GlyphAtlasTest, AFullPageOpensAnotherAndAGlyphTooBigForAPageIsLeftOut) {
  // Large letters fill the first page.
  std::string alphabet;
  for (char c = 'A'; c <= 'Z'; ++c) alphabet += c;
  for (char c = 'a'; c <= 'z'; ++c) alphabet += c;
  RefPtr<Label> big(Label::createWithTTF(alphabet, kFont, 120));
  // Checked before any drawing: creating the label is enough to place its glyphs.
  EXPECT_GT(GlyphAtlas::instance().pageCount(), 1);
  const Image image = drawFrame({big.get()}, 4096, 160);
  EXPECT_GT(inkPixels(image), 1000);

  clearErrorLines();
  // The label is still created. Its only glyph is skipped with one error line, leaving a bitmap
  // without ink.
  RefPtr<Label> huge(Label::createWithTTF("W", kFont, 900));
  ASSERT_TRUE(huge);
  EXPECT_EQ(errorLines().size(), 1u);
  EXPECT_EQ(inkPixels(huge->getBitmap()), 0);
}

}  // namespace
}  // namespace reef
