// The picture map: a picture the map names is drawn from its rectangle on an
// atlas page by every kind of node that takes a picture by name, pictures of
// one page batch, the page is preloaded and dropped like any texture, and a
// missing or broken map or page costs one error line and falls back to the
// picture's own file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "GLTestFixture.h"
#include "anim/ParticleEmitterConfig.h"
#include "anim/ParticleSystem.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace reef {
namespace {

constexpr int kExtrude = 2;
const Color4B kRed{255, 0, 0, 255};

// A picture with a different colour in every pixel, so a wrong rectangle shows.
Image pattern(int width, int height, uint8_t blue) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, {0, static_cast<uint8_t>(40 + x * 20), static_cast<uint8_t>(blue + y * 10), 255});
  }
  return image;
}

// Copies `picture` onto `page` at (x, y) with its edge pixels repeated
// kExtrude times around it, as the asset pipeline packs it.
void place(Image& page, const Image& picture, int x, int y) {
  for (int py = -kExtrude; py < picture.height() + kExtrude; ++py) {
    for (int px = -kExtrude; px < picture.width() + kExtrude; ++px) {
      const int sx = std::clamp(px, 0, picture.width() - 1), sy = std::clamp(py, 0, picture.height() - 1);
      page.setPixel(x + px, y + py, picture.pixel(sx, sy));
    }
  }
}

class PictureMapTest : public testing::GLTestFixture {
 public:
  void SetUp() override {
    GLTestFixture::SetUp();
    FileUtils& files = FileUtils::instance();
    savedRoot_ = files.resourceRoot();
    savedPaths_ = files.searchPaths();
    files.setResourceRoot(folder.path());
    files.setSearchPaths({"res"});
    std::filesystem::create_directories(folder.file("res/room"));
    std::filesystem::create_directories(folder.file("res/atlas"));

    // Two pictures and their own files; on the page a red picture lies right
    // beside the first, so any bleeding across the border shows as red.
    ASSERT_TRUE(pattern(6, 4, 0).saveToFile(folder.file("res/room/a.png")));
    ASSERT_TRUE(pattern(5, 7, 100).saveToFile(folder.file("res/room/b.png")));
    ASSERT_TRUE(pattern(3, 3, 200).saveToFile(folder.file("res/room/own.png")));
    Image page(64, 32);
    place(page, pattern(6, 4, 0), 2, 2);
    Image red(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) red.setPixel(x, y, kRed);
    }
    place(page, red, 12, 2);
    place(page, pattern(5, 7, 100), 24, 2);
    ASSERT_TRUE(page.saveToFile(folder.file("res/atlas/room.png")));
    writeMap(
        "page room.png 64 32\n"
        "region res/room/a.png 2 2 6 4\n"
        "region res/room/red.png 12 2 8 8\n"
        "region res/room/b.png 24 2 5 7\n");
    clearErrorLines();
  }

  void TearDown() override {
    TextureCache::instance().clearPictureMap();
    FileUtils::instance().setResourceRoot(savedRoot_);
    FileUtils::instance().setSearchPaths(savedPaths_);
    GLTestFixture::TearDown();
  }

  void writeMap(const std::string& regions) const {
    folder.write("res/atlas/pictures.atlas", "# test map\n" + regions);
  }
  bool loadMap() const { return TextureCache::instance().loadPictureMap("res/atlas/pictures.atlas"); }
  std::string pagePath() const { return folder.file("res/atlas/room.png"); }
  Texture2D* page() const { return TextureCache::instance().getTextureForKey(pagePath()); }

  // Draws the sprite scaled up and turned into a target and reads it back.
  Image drawTurned(Sprite* sprite) {
    sprite->setPosition(24, 24);
    sprite->setScale(4.3f);
    sprite->setRotation(17);
    return drawIntoTarget(*sprite, 48, 48);
  }

  testing::TempFolder folder;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedPaths_;
};

TEST_F(PictureMapTest, EveryPictureNodeDrawsAMappedPictureFromItsPageRectangle) {
  ASSERT_TRUE(loadMap());
  const Rect a(2, 2, 6, 4), b(24, 2, 5, 7);

  RefPtr<Sprite> sprite(Sprite::create("res/room/a.png"));
  ASSERT_NE(sprite.get(), nullptr);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(sprite->getTexture(), page());
  EXPECT_EQ(sprite->getTextureRect(), a);
  EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
  EXPECT_EQ(sprite->getFilePath(), "res/room/a.png") << "the dump names the picture, not the page";

  // Named through the search path, as layouts name them.
  RefPtr<Sprite> bySearchPath(Sprite::create("room/b.png"));
  ASSERT_NE(bySearchPath.get(), nullptr);
  EXPECT_EQ(bySearchPath->getTexture(), page());
  EXPECT_EQ(bySearchPath->getTextureRect(), b);

  // A rectangle of the picture lies inside its rectangle on the page.
  RefPtr<Sprite> part(Sprite::create("res/room/b.png", Rect(1, 2, 3, 4)));
  EXPECT_EQ(part->getTextureRect(), Rect(25, 4, 3, 4));

  RefPtr<Sprite> replaced(Sprite::create("res/room/own.png"));
  ASSERT_TRUE(replaced->setTexture("res/room/b.png"));
  EXPECT_EQ(replaced->getTexture(), page());
  EXPECT_EQ(replaced->getTextureRect(), b);
  EXPECT_EQ(replaced->getFilePath(), "res/room/b.png");

  RefPtr<ui::ImageView> image(ui::ImageView::create("res/room/a.png"));
  EXPECT_EQ(image->getVirtualRendererSize(), Size(6, 4));
  RefPtr<ui::Button> button(ui::Button::create("res/room/b.png"));
  EXPECT_EQ(button->getVirtualRendererSize(), Size(5, 7));

  RefPtr<SpriteFrame> frame(SpriteFrame::create("res/room/b.png"));
  EXPECT_EQ(frame->getTexture(), page());
  EXPECT_EQ(frame->getRect(), b);
  SpriteFrame* named = SpriteFrameCache::instance().getSpriteFrameByName("res/room/a.png");
  ASSERT_NE(named, nullptr) << "a mapped picture is a sprite frame by its name";
  EXPECT_EQ(named->getRect(), a);
  EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("res/room/own.png"), nullptr);

  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PictureMapTest, APictureTheMapLacksComesFromItsOwnFile) {
  ASSERT_TRUE(loadMap());
  RefPtr<Sprite> own(Sprite::create("res/room/own.png"));
  ASSERT_NE(own.get(), nullptr);
  EXPECT_EQ(own->getTexture()->path(), folder.file("res/room/own.png"));
  EXPECT_EQ(own->getTextureRect(), Rect(0, 0, 3, 3));
  // Code that needs a file's whole texture still gets it.
  EXPECT_EQ(TextureCache::instance().addImage("res/room/a.png")->pixelWidth(), 6);
}

// The cache remembers where it found a name; other search paths find it anew.
TEST_F(PictureMapTest, ANameFollowsTheSearchPathsWhenTheyChange) {
  std::filesystem::create_directories(folder.file("other/room"));
  ASSERT_TRUE(pattern(2, 2, 50).saveToFile(folder.file("other/room/own.png")));
  TextureCache& cache = TextureCache::instance();
  ASSERT_NE(cache.addImage("room/own.png"), nullptr);
  EXPECT_EQ(cache.addImage("room/own.png")->pixelWidth(), 3);
  FileUtils::instance().setSearchPaths({"other", "res"});
  ASSERT_NE(cache.addImage("room/own.png"), nullptr);
  EXPECT_EQ(cache.addImage("room/own.png")->pixelWidth(), 2);
}

TEST_F(PictureMapTest, APackageWithoutThePackedFilesStillFindsThemOnThePage) {
  std::filesystem::remove(folder.file("res/room/a.png"));
  std::filesystem::remove(folder.file("res/room/b.png"));
  ASSERT_TRUE(loadMap());
  for (const char* name : {"res/room/a.png", "room/b.png"}) {
    RefPtr<Sprite> sprite(Sprite::create(name));
    ASSERT_NE(sprite.get(), nullptr) << name;
    EXPECT_EQ(sprite->getTexture(), page()) << name;
  }
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PictureMapTest, PicturesOfOnePageBatchIntoOneDrawCall) {
  const auto twoPictures = [&] {
    RefPtr<Sprite> a(Sprite::create("res/room/a.png")), b(Sprite::create("res/room/b.png"));
    return drawCallsForFrame([&](Renderer& r) {
      a->visit(r, Mat4::identity(), 0);
      b->visit(r, Mat4::identity(), 0);
    });
  };
  EXPECT_EQ(twoPictures(), 2) << "without a map, each picture is a texture of its own";
  ASSERT_TRUE(loadMap());
  EXPECT_EQ(twoPictures(), 1);
}

TEST_F(PictureMapTest, APagePictureDrawsAsItsOwnFileDoesWithoutBleeding) {
  RefPtr<Sprite> own(Sprite::create("res/room/a.png"));
  const Image expected = drawTurned(own.get());
  ASSERT_TRUE(loadMap());
  RefPtr<Sprite> packed(Sprite::create("res/room/a.png"));
  ASSERT_EQ(packed->getTexture(), page());
  const Image drawn = drawTurned(packed.get());
  int worst = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const auto got = rgba(drawn, x, y), want = rgba(expected, x, y);
      ASSERT_EQ(got[0], 0) << "the red neighbour bleeds in at " << x << ", " << y;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
    }
  }
  EXPECT_LE(worst, 1) << "only rounding of the texture coordinates may differ";
}

TEST_F(PictureMapTest, ParticlesTakeTheirPictureFromThePage) {
  ASSERT_TRUE(loadMap());
  auto config = std::make_shared<ParticleEmitterConfig>();
  config->texturePath = "res/room/red.png";
  config->maxParticles = 1;
  config->life = 100;
  config->startSize = 16;
  config->startColor = config->endColor = Color4F(1, 1, 1, 1);
  config->positionType = ParticleEmitterConfig::PositionType::Grouped;
  RefPtr<ParticleSystem> particles(ParticleSystem::createWithConfig(config));
  ASSERT_NE(particles.get(), nullptr);
  particles->setPosition(24, 24);
  for (int i = 0; i < 1000 && particles->getParticleCount() == 0; ++i) particles->update(1.0f);
  ASSERT_EQ(particles->getParticleCount(), 1u);
  const Image drawn = drawIntoTarget(*particles, 48, 48);
  // The middle of the particle is the red picture, not the page's corner.
  EXPECT_EQ(rgba(drawn, 24, 24), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(PictureMapTest, APreloadedPictureBringsItsPageAndAnUnusedPageIsDropped) {
  ASSERT_TRUE(loadMap());
  TextureCache& cache = TextureCache::instance();
  cache.preloadAsync({"res/room/a.png", "room/b.png"});
  EXPECT_EQ(cache.preloadsPending(), 1u) << "both pictures are on one page";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (cache.preloadsPending() > 0 && std::chrono::steady_clock::now() < deadline) {
    cache.uploadDecoded(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the decoder's turn
  }
  Texture2D* loaded = page();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(cache.getTextureForKey("res/room/a.png"), loaded) << "what keeps a preloaded picture is its page";

  RefPtr<Sprite> holder(Sprite::create("res/room/b.png"));
  EXPECT_EQ(holder->getTexture(), loaded) << "the preloaded page, not a second one";
  AutoreleasePool::instance().drain();
  cache.removeUnusedTextures();
  EXPECT_EQ(page(), loaded) << "a sprite still holds the page";
  holder.reset();
  cache.removeUnusedTextures();
  EXPECT_EQ(page(), nullptr);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PictureMapTest, ABrokenMapOrPageCostsOneLineAndPicturesComeFromTheirFiles) {
  struct Case {
    const char* what;
    std::function<void(PictureMapTest&)> breakIt;
    const char* named;  // the file the one error line names
  };
  const Case cases[] = {
      {"missing map",
       [](PictureMapTest& t) { std::filesystem::remove(t.folder.file("res/atlas/pictures.atlas")); },
       "pictures.atlas"},
      {"garbled map",
       [](PictureMapTest& t) { t.writeMap("page room.png 64 32\nregion res/room/a.png 2 2 six 4\n"); },
       "pictures.atlas"},
      {"region outside its page",
       [](PictureMapTest& t) { t.writeMap("page room.png 64 32\nregion res/room/a.png 60 2 6 4\n"); },
       "pictures.atlas"},
      {"missing page", [](PictureMapTest& t) { std::filesystem::remove(t.pagePath()); }, "room.png"},
      {"garbled page", [](PictureMapTest& t) { t.folder.write("res/atlas/room.png", "not a picture"); },
       "room.png"},
      {"page of another size",
       [](PictureMapTest& t) { ASSERT_TRUE(pattern(32, 32, 0).saveToFile(t.pagePath())); }, "room.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.breakIt(*this);
    loadMap();
    for (const char* name : {"res/room/a.png", "res/room/b.png", "res/room/a.png"}) {
      RefPtr<Sprite> sprite(Sprite::create(name));
      ASSERT_NE(sprite.get(), nullptr) << name;
      EXPECT_EQ(sprite->getTexture()->path(), folder.file(name)) << "its own file";
      EXPECT_EQ(sprite->getTextureRect().origin, Vec2(0, 0));
    }
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find(c.named), std::string::npos) << errorLines()[0];
    TearDown();
  }
  SetUp();
}

// Not the map's work, but what makes invisible widgets free: a transparent
// quad of the default program changes no pixel under the usual blends, so
// it neither costs a draw call nor splits a batch; under a blend that scales
// the destination by the source alpha it is drawn.
TEST_F(PictureMapTest, AnInvisiblePictureDoesNotSplitABatch) {
  ASSERT_TRUE(loadMap());
  RefPtr<Sprite> a(Sprite::create("res/room/a.png")), hidden(Sprite::create("res/room/own.png")),
      b(Sprite::create("res/room/b.png"));
  hidden->setOpacity(0);
  const auto draw = [&] {
    return drawCallsForFrame([&](Renderer& r) {
      a->visit(r, Mat4::identity(), 0);
      hidden->visit(r, Mat4::identity(), 0);
      b->visit(r, Mat4::identity(), 0);
    });
  };
  EXPECT_EQ(draw(), 1);
  hidden->setBlendFunc({GL_ZERO, GL_SRC_ALPHA});
  EXPECT_EQ(draw(), 3) << "multiplying by a zero alpha clears: it must be drawn";
}

}  // namespace
}  // namespace reef
