/*
 * Checks pictures on their way from encoded bytes to an Image, into the texture cache and on to
 * sprite frames and sprites. SetUp writes a tiny PNG that many of the tests load back, crop or
 * cache. The failure tests count the lines added to the shared error log, because each refusal
 * should report itself once, and some also look at the wording to tell which check refused. The
 * cache tests depend on who still holds a texture or frame when the unused ones are removed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "GLTestFixture.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace reef {
namespace {

class ImageAndCacheTest : public testing::GLTestFixture {
 protected:
  // Only two of the six pixels are set; the others stay transparent black, which the round-trip
  // test relies on at (1, 0).
  void SetUp() override {
    GLTestFixture::SetUp();
    // TempDir ends in a path separator, so file names are simply appended.
    folder = ::testing::TempDir();
    Image picture(3, 2);
    picture.setPixel(0, 0, {255, 0, 0, 255});
    picture.setPixel(2, 1, {100, 50, 0, 128});  // premultiplied half-transparent orange
    ASSERT_TRUE(picture.saveToFile(folder + "picture.png"));
  }
  std::string folder;
};

TEST_F(ImageAndCacheTest, PngKeepsPremultipliedPixelsThroughSaveAndLoad) {
  Image loaded;
  ASSERT_TRUE(loaded.initWithFile(folder + "picture.png"));
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(rgba(loaded, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  const auto orange = rgba(loaded, 2, 1);
  // PNG stores straight colour, so saving divides by alpha and loading multiplies again: 100 x 255
  // / 128 is about 199, and 199 x 128 / 255 is about 99.9. That rounding can cost one unit, while
  // alpha itself must come back exactly.
  EXPECT_NEAR(orange[0], 100, 1);
  EXPECT_NEAR(orange[1], 50, 1);
  EXPECT_EQ(orange[3], 128);
  EXPECT_EQ(rgba(loaded, 1, 0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ImageAndCacheTest, SavesJpegByExtensionAndRejectsUnknownOnes) {
  Image solid(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) solid.setPixel(x, y, {0, 0, 200, 255});
  }
  // The upper-case extension is deliberate: the format is chosen without regard to case.
  ASSERT_TRUE(solid.saveToFile(folder + "solid.JPG"));
  Image loaded;
  ASSERT_TRUE(loaded.initWithFile(folder + "solid.JPG"));
  // JPEG is lossy, so blue may drift a little. It has no alpha channel, so a loaded picture must
  // come out opaque.
  EXPECT_NEAR(loaded.pixel(4, 4).b, 200, 6);
  EXPECT_EQ(loaded.pixel(4, 4).a, 255);

  // The log may already hold lines, so the tests compare against a count taken just before the
  // failing calls.
  const size_t before = errorLines().size();
  EXPECT_FALSE(solid.saveToFile(folder + "solid.bmp"));
  EXPECT_FALSE(Image().saveToFile(folder + "empty.png"));
  EXPECT_EQ(errorLines().size(), before + 2);
}

TEST_F(ImageAndCacheTest, EncodesInMemoryAsTheFileWouldHoldIt) {
  Image picture;
  ASSERT_TRUE(picture.initWithFile(folder + "picture.png"));
  // The format may be a bare extension or a whole file name, in either case.
  for (const char* format : {"png", "photo.PNG", "jpg"}) {
    SCOPED_TRACE(format);
    const std::vector<uint8_t> encoded = picture.encode(format);
    ASSERT_FALSE(encoded.empty());
    Image decoded;
    ASSERT_TRUE(decoded.initWithEncodedData(encoded.data(), encoded.size(), format));
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.height(), 2);
  }
  ASSERT_TRUE(picture.saveToFile(folder + "again.png"));
  std::ifstream file(folder + "again.png", std::ios::binary);
  // The extra parentheses around the first iterator stop the line from being parsed as a function
  // declaration.
  const std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Byte equality needs saving and encoding to go through the same encoder settings.
  EXPECT_EQ(picture.encode("png"), onDisk);

  const size_t before = errorLines().size();
  EXPECT_TRUE(picture.encode("bmp").empty());
  EXPECT_TRUE(Image().encode("png").empty());
  EXPECT_EQ(errorLines().size(), before + 2);
}

TEST_F(ImageAndCacheTest, BrokenOrMissingFilesFailWithOneLineEach) {
  std::ofstream(folder + "broken.png") << "not a picture";
  const size_t before = errorLines().size();
  Image image;
  EXPECT_FALSE(image.initWithFile(folder + "broken.png"));
  EXPECT_FALSE(image.initWithFile(folder + "absent.png"));
  // A sprite made from a missing file is null and adds one line, not one from the image and
  // another from the sprite.
  EXPECT_EQ(Sprite::create(folder + "absent.png"), nullptr);
  EXPECT_EQ(errorLines().size(), before + 3);
  EXPECT_TRUE(image.empty());
}

// A Huffman table of 16 x 17 = 272 codes: the decoder would write past its
// 257-entry tables.
TEST_F(ImageAndCacheTest, JpegWithAnOversizedHuffmanTableIsRefused) {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
  jpeg.insert(jpeg.end(), 16, 0x11);
  std::vector<uint8_t> padded(8, 0xFF);  // the decoder skips FF bytes before the first marker
  // The first FF of the plain data is left out because the last of the eight padding bytes takes
  // its place before D8.
  padded.insert(padded.end(), jpeg.begin() + 1, jpeg.end());
  for (const auto& data : {jpeg, padded}) {
    const size_t before = errorLines().size();
    Image image;
    EXPECT_FALSE(image.initWithEncodedData(data.data(), data.size(), "oversized.jpg"));
    ASSERT_EQ(errorLines().size(), before + 1);
    // The wording matters: data this short could also fail later in the decoder, which would not
    // prove that the table was checked.
    EXPECT_NE(errorLines().back().find("Huffman table"), std::string::npos) << errorLines().back();
    EXPECT_TRUE(image.empty());
  }
}

// A PNG header alone declares the size; the decoder would ask for width x
// height x 4 bytes before it finds that the pixels are missing.
TEST_F(ImageAndCacheTest, PicturesLargerThanATextureCanBeAreRefusedBeforeDecoding) {
  const auto pngHeader = [](uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height}) {
      // PNG numbers are big-endian, so the highest byte goes first: 16385 becomes 00 00 40 01.
      for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(value >> shift));
    }
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a CRC
    return png;
  };
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  // The first picture has few pixels but one long side. The second has moderate sides but
  // 25,000,000 pixels, or 100 MB at four bytes each, so a check on the sides alone would let it
  // through.
  for (const Case& c : {Case{"too wide", 16385, 1}, Case{"too many pixels", 5000, 5000}}) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = pngHeader(c.width, c.height);
    const size_t before = errorLines().size();
    Image image;
    EXPECT_FALSE(image.initWithEncodedData(png.data(), png.size(), c.name));
    ASSERT_EQ(errorLines().size(), before + 1);
    EXPECT_NE(errorLines().back().find("larger than a picture can be"), std::string::npos)
        << errorLines().back();
  }
}

// The decoder grew its buffer to a data chunk's declared length (here 2 GB
// for a 40-byte file) before reading it.
TEST_F(ImageAndCacheTest, PngChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  // The declared picture is tiny, so the size limit does not refuse it first. The data chunk
  // claims 0x7FFFFFF0 bytes, but only one byte follows its name.
  const std::vector<uint8_t> png = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,   0, 0,
                                    13,   'I',  'H',  'D',  'R',  0,    0,    0,    4,   0, 0,
                                    0,    4,    8,    6,    0,    0,    0,    0,    0,   0, 0,
                                    0x7F, 0xFF, 0xFF, 0xF0, 'I',  'D',  'A',  'T',  0x78};
  const size_t before = errorLines().size();
  Image image;
  EXPECT_FALSE(image.initWithEncodedData(png.data(), png.size(), "long_chunk.png"));
  ASSERT_EQ(errorLines().size(), before + 1);
  EXPECT_NE(errorLines().back().find("runs past the end"), std::string::npos) << errorLines().back();

  Image picture;
  // A well-formed file must still pass the chunk check.
  EXPECT_TRUE(picture.initWithFile(folder + "picture.png")) << "whole files still decode";
}

TEST_F(ImageAndCacheTest, TextureCacheKeysByFullPath) {
  FileUtils& files = FileUtils::instance();
  const auto savedPaths = files.searchPaths();
  files.addSearchPath(folder);
  Texture2D* byName = TextureCache::instance().addImage("picture.png");
  Texture2D* byPath = TextureCache::instance().addImage(folder + "picture.png");
  // The search paths are global and a failing ASSERT leaves the test at once, so they are restored
  // before the first one.
  files.setSearchPaths(savedPaths);
  ASSERT_NE(byName, nullptr);
  // The short name resolves to the same file as the full path, so both calls must share one
  // texture and one cache entry.
  EXPECT_EQ(byName, byPath);
  EXPECT_EQ(TextureCache::instance().size(), 1u);
}

TEST_F(ImageAndCacheTest, RemovingUnusedKeepsWhatSpritesHold) {
  Image(2, 2).saveToFile(folder + "unused.png");
  RefPtr<Sprite> sprite(Sprite::create(folder + "picture.png"));
  ASSERT_NE(TextureCache::instance().addImage(folder + "unused.png"), nullptr);
  // References still waiting in the pool could make a texture look used, so it is drained before
  // each removal.
  AutoreleasePool::instance().drain();
  TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(TextureCache::instance().size(), 1u);
  EXPECT_EQ(TextureCache::instance().getTextureForKey(folder + "picture.png"), sprite->getTexture());

  // With the sprite gone nothing outside the cache holds the texture, so the next removal empties
  // it.
  sprite.reset();
  AutoreleasePool::instance().drain();
  TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(ImageAndCacheTest, SpriteFramesFromAtlasRegions) {
  Texture2D* atlas = TextureCache::instance().addImage(folder + "picture.png");
  SpriteFrameCache& frames = SpriteFrameCache::instance();
  ASSERT_NE(frames.addSpriteFrameFromRegion("left", atlas, {0, 0, 1, 2}), nullptr);
  ASSERT_NE(frames.addSpriteFrameFromRegion("right", atlas, {1, 0, 2, 2}), nullptr);
  const size_t before = errorLines().size();
  // The picture is 3 wide; this region would end at 2 + 2 = 4. The "right" region ends at exactly
  // 3 and is accepted.
  EXPECT_EQ(frames.addSpriteFrameFromRegion("outside", atlas, {2, 0, 2, 2}), nullptr);
  EXPECT_EQ(errorLines().size(), before + 1);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nope"), nullptr);

  RefPtr<Sprite> sprite(Sprite::createWithSpriteFrameName("right"));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
  EXPECT_EQ(sprite->getTextureRect(), Rect(1, 0, 2, 2));

  RefPtr<SpriteFrame> held(frames.getSpriteFrameByName("left"));
  AutoreleasePool::instance().drain();
  frames.removeUnusedSpriteFrames();
  // Only "left" survives, through the reference in held. The sprite made from "right" is still
  // alive, so a sprite does not keep its frame in the cache.
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames.getSpriteFrameByName("left"), held.get());
}

}  // namespace
}  // namespace reef
