// Pictures preloaded on the worker thread reach the texture cache a few per
// frame, and loading one that is still in flight gives the same texture once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GLTestFixture.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "render/TextureCache.h"

namespace reef {
namespace {

class TexturePreloadTest : public testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    for (int i = 0; i < kPictures; ++i) {
      // Each picture has its own width, 64 to 69, so a texture's width tells which picture it came
      // from.
      Image image(64 + i, 32);
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64 + i; ++x) image.setPixel(x, y, {static_cast<uint8_t>(i * 20), 100, 50, 255});
      }
      ASSERT_TRUE(image.saveToFile(name(i)));
    }
    // Clears what the set-up may have logged, because the tests below check the total number of
    // lines.
    clearErrorLines();
  }

  std::string name(int i) const { return folder.file("picture" + std::to_string(i) + ".png"); }

  // Frames of upload until nothing is pending (the decoder thread may be
  // slow on a loaded machine); the frame count it took.
  int uploadAll(TextureCache& cache, double budgetMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int frames = 0;
    // The deadline keeps a stuck decoder from hanging the run. The loop then ends with pictures
    // still pending, and the checks after it fail.
    for (; cache.preloadsPending() > 0 && std::chrono::steady_clock::now() < deadline; ++frames) {
      cache.uploadDecoded(budgetMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the decoder's turn
    }
    return frames;
  }

  static constexpr int kPictures = 6;
  reef::testing::TempFolder folder;
};

TEST_F(TexturePreloadTest, PreloadedPicturesArriveWithinTheFrameBudget) {
  TextureCache& cache = TextureCache::instance();
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back(name(i));
  names.push_back(name(0));  // named twice: decoded once
  cache.preloadAsync(names);
  // Seven names went in and six are pending, which shows the repeated name was merged when it was
  // queued.
  EXPECT_EQ(cache.preloadsPending(), static_cast<size_t>(kPictures));
  // A zero budget still takes one picture a frame.
  EXPECT_GE(uploadAll(cache, 0), kPictures);
  // The preload must file each texture under the name it was asked for. Loading that name again
  // has to return the same pointer, not a second upload.
  for (int i = 0; i < kPictures; ++i) {
    Texture2D* texture = cache.getTextureForKey(name(i));
    ASSERT_NE(texture, nullptr) << i;
    EXPECT_EQ(texture->pixelWidth(), 64 + i);
    EXPECT_EQ(cache.addImage(name(i)), texture);
  }
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(TexturePreloadTest, LoadingAPictureInFlightTakesTheDecodedOne) {
  TextureCache& cache = TextureCache::instance();
  cache.preloadAsync({name(0), name(1), name(2)});
  // Asked for before any uploadDecoded call, so addImage itself has to deliver the texture while
  // the preload is pending.
  Texture2D* second = cache.addImage(name(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->pixelWidth(), 65);
  uploadAll(cache, 100);
  EXPECT_EQ(cache.addImage(name(1)), second);
  // Three names give three textures. A fourth would mean the picture taken early was uploaded
  // again when its preload finished.
  EXPECT_EQ(cache.size(), 3u);
}

TEST_F(TexturePreloadTest, ABrokenPictureIsReportedOnceByTheLoadThatNeedsIt) {
  folder.write("broken.png", "not a picture");
  TextureCache& cache = TextureCache::instance();
  cache.preloadAsync({folder.file("broken.png"), folder.file("missing.png")});
  uploadAll(cache, 100);
  // The preload stays silent about both the broken and the missing file, since nothing has needed
  // them yet.
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(cache.addImage(folder.file("broken.png")), nullptr);
  // One line in all: the broken file's. The missing one is never loaded through addImage, so it
  // adds none.
  EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(TexturePreloadTest, DroppingEveryTextureStopsThePreload) {
  TextureCache& cache = TextureCache::instance();
  // Repeated because the worker's progress differs from round to round, so the drop can meet it
  // before, during or after a decode.
  for (int round = 0; round < 20; ++round) {
    cache.preloadAsync({name(0), name(1), name(2), name(3)});
    cache.removeAllTextures();
    EXPECT_EQ(cache.preloadsPending(), 0u);
  }
  // A late upload call must not bring back pictures whose preload was dropped.
  cache.uploadDecoded(100);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TexturePreloadTest, PicturesNamedInATextFileAreFoundAsWrittenOrBesideIt) {
  folder.write("sheet.atlas", "picture3.png\nsize: 67,32\n");
  folder.write("layout.json",
               "{\"file\": \"" + name(4) + "\", \"other\": \"nothing.png\", \"x\": \"a.pngx\"}");
  // The sheet gives a bare file name, and the result is the full path of the picture lying beside
  // it.
  EXPECT_EQ(TextureCache::picturesNamedIn(folder.file("sheet.atlas")), std::vector<std::string>{name(3)});
  // The layout names picture4 by its full path, which is kept as written. The name nothing.png
  // matches no file and is left out, and a.pngx gives no entry either.
  EXPECT_EQ(TextureCache::picturesNamedIn(folder.file("layout.json")), std::vector<std::string>{name(4)});
  // A text file that is absent gives an empty list and, as the next check shows, no error line.
  EXPECT_TRUE(TextureCache::picturesNamedIn(folder.file("absent.json")).empty());
  EXPECT_TRUE(errorLines().empty());
}

}  // namespace
}  // namespace reef
