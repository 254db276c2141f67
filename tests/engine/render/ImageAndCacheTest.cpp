#include <gtest/gtest.h>

#include <fstream>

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
  void SetUp() override {
    GLTestFixture::SetUp();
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
  ASSERT_TRUE(solid.saveToFile(folder + "solid.JPG"));
  Image loaded;
  ASSERT_TRUE(loaded.initWithFile(folder + "solid.JPG"));
  EXPECT_NEAR(loaded.pixel(4, 4).b, 200, 6);
  EXPECT_EQ(loaded.pixel(4, 4).a, 255);

  const size_t before = errorLines().size();
  EXPECT_FALSE(solid.saveToFile(folder + "solid.bmp"));
  EXPECT_FALSE(Image().saveToFile(folder + "empty.png"));
  EXPECT_EQ(errorLines().size(), before + 2);
}

TEST_F(ImageAndCacheTest, BrokenOrMissingFilesFailWithOneLineEach) {
  std::ofstream(folder + "broken.png") << "not a picture";
  const size_t before = errorLines().size();
  Image image;
  EXPECT_FALSE(image.initWithFile(folder + "broken.png"));
  EXPECT_FALSE(image.initWithFile(folder + "absent.png"));
  EXPECT_EQ(Sprite::create(folder + "absent.png"), nullptr);
  EXPECT_EQ(errorLines().size(), before + 3);
  EXPECT_TRUE(image.empty());
}

TEST_F(ImageAndCacheTest, TextureCacheKeysByFullPath) {
  FileUtils& files = FileUtils::instance();
  const auto savedPaths = files.searchPaths();
  files.addSearchPath(folder);
  Texture2D* byName = TextureCache::instance().addImage("picture.png");
  Texture2D* byPath = TextureCache::instance().addImage(folder + "picture.png");
  files.setSearchPaths(savedPaths);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName, byPath);
  EXPECT_EQ(TextureCache::instance().size(), 1u);
}

TEST_F(ImageAndCacheTest, RemovingUnusedKeepsWhatSpritesHold) {
  Image(2, 2).saveToFile(folder + "unused.png");
  RefPtr<Sprite> sprite(Sprite::create(folder + "picture.png"));
  ASSERT_NE(TextureCache::instance().addImage(folder + "unused.png"), nullptr);
  AutoreleasePool::instance().drain();
  TextureCache::instance().removeUnusedTextures();
  EXPECT_EQ(TextureCache::instance().size(), 1u);
  EXPECT_EQ(TextureCache::instance().getTextureForKey(folder + "picture.png"), sprite->getTexture());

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
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames.getSpriteFrameByName("left"), held.get());
}

}  // namespace
}  // namespace reef
