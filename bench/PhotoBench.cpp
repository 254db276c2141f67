// What taking a photo costs, step by step, on headless Mesa with the shipped
// pictures: the snapshots and the composition (render targets), the read-back
// (the only step that stays on the main thread), and the PNG encoding and the
// file write that the picture writer's thread does.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GUI/PictureWriter.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "platform/EglHeadlessContext.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

namespace {

using namespace reef;

constexpr int kWidth = 640, kHeight = 960;

EglHeadlessContext* context() {
  static std::unique_ptr<EglHeadlessContext> shared = EglHeadlessContext::create(kWidth, kHeight);
  return shared.get();
}

// The built asset tree: $LAGOONA_ASSETS or build/assets.
void useAssets() {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  FileUtils::instance().setResourceRoot(assets && *assets ? assets : "build/assets");
}

// A window-sized render of one picture, as a form's getPictureRender makes it.
RenderTexture* snapshot(Renderer& renderer, const char* picture, Vec2 at, float scale) {
  RenderTexture* target = RenderTexture::create(kWidth, kHeight);
  Sprite* sprite = Sprite::create(picture);
  if (!target || !sprite) return nullptr;
  sprite->setPosition(at);
  sprite->setScale(scale);
  target->beginWithClear(renderer, {0, 0, 0, 0});
  sprite->visit(renderer, Mat4::identity(), 0);
  target->end(renderer);
  return target;
}

// The photo as the forms compose it: the backdrop's snapshot, the heroine's
// on top, the logo, drawn into one target.
RenderTexture* composeAndDraw(Renderer& renderer) {
  RenderTexture* background = snapshot(renderer, "res/camera/camera_bg02_1.png", {320, 480}, 1);
  RenderTexture* heroine = snapshot(renderer, "res/camera/camera_photo_frame.png", {320, 520}, 0.8f);
  RenderTexture* picture = RenderTexture::create(kWidth, kHeight);
  if (!background || !heroine || !picture) return nullptr;
  Sprite* composite = Sprite::createWithTexture(background->getTexture());
  composite->setFlippedY(true);
  composite->setPosition(kWidth / 2.f, kHeight / 2.f);
  Sprite* girl = Sprite::createWithTexture(heroine->getTexture());
  girl->setFlippedY(true);
  girl->setPosition(kWidth / 2.f, kHeight / 2.f);
  composite->addChild(girl, 2);
  if (Sprite* logo = Sprite::create("res/common/common_logo.png")) {
    logo->setPosition(kWidth * 0.75f, kHeight * 0.07f);
    logo->setScale(0.3f);
    composite->addChild(logo, 3);
  }
  picture->beginWithClear(renderer, {0, 0, 0, 0});
  composite->visit(renderer, Mat4::identity(), 0);
  picture->end(renderer);
  return picture;
}

bool ready(benchmark::State& state) {
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return false;
  }
  useAssets();
  return true;
}

// Main thread, at the form's start: two snapshots and the composition.
void BM_PhotoComposeSnapshots(benchmark::State& state) {
  if (!ready(state)) return;
  Renderer renderer;
  for (auto _ : state) {
    RenderTexture* picture = composeAndDraw(renderer);
    if (!picture) {
      state.SkipWithError("pictures missing: build the assets first");
      return;
    }
    renderer.flush();
    glFinish();
    AutoreleasePool::instance().drain();
  }
}
BENCHMARK(BM_PhotoComposeSnapshots)->Unit(benchmark::kMillisecond);

// Main thread, at the press: the composed picture read back into memory.
void BM_PhotoReadBack(benchmark::State& state) {
  if (!ready(state)) return;
  Renderer renderer;
  RefPtr<RenderTexture> picture(composeAndDraw(renderer));
  if (!picture) {
    state.SkipWithError("pictures missing: build the assets first");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(picture->newImage(renderer));
}
BENCHMARK(BM_PhotoReadBack)->Unit(benchmark::kMillisecond);

Image composedPixels() {
  Renderer renderer;
  RefPtr<RenderTexture> picture(composeAndDraw(renderer));
  return picture ? picture->newImage(renderer) : Image();
}

// The writer's thread: the PNG encoding of a 640 x 960 photo.
void BM_PhotoEncodePng(benchmark::State& state) {
  if (!ready(state)) return;
  const Image pixels = composedPixels();
  size_t bytes = 0;
  for (auto _ : state) bytes = pixels.encode("png").size();
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PhotoEncodePng)->Unit(benchmark::kMillisecond);

// The writer's thread: the new file, synced and linked into place.
void BM_PhotoWriteFile(benchmark::State& state) {
  if (!ready(state)) return;
  const std::vector<uint8_t> encoded = composedPixels().encode("png");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lagoona-photo-bench";
  std::filesystem::create_directories(folder);
  int n = 0;
  std::string error;
  for (auto _ : state) {
    const std::string path = (folder / ("photo_" + std::to_string(++n) + ".png")).string();
    if (!PictureWriter::writeNewFile(path, encoded, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PhotoWriteFile)->Unit(benchmark::kMillisecond);

}  // namespace
