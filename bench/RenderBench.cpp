// Frame cost and draw calls of a sprite-heavy scene on headless Mesa.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "base/Ref.h"
#include "platform/EglHeadlessContext.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Node.h"

namespace {

using namespace reef;

constexpr int kWidth = 640, kHeight = 960;

EglHeadlessContext* context() {
  // Made once, on the first call, and shared by both benchmarks; a failed creation stays null for
  // the whole process.
  static std::unique_ptr<EglHeadlessContext> shared = EglHeadlessContext::create(kWidth, kHeight);
  return shared.get();
}

// A 256x256 atlas of sixteen 64x64 regions, each its own colour.
Texture2D* makeAtlas(uint8_t tint) {
  Image image(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Cells count row by row: pixel (130, 70) lies in column 2 of row 1, so cell 6, coloured
      // (96, tint, 159). The largest, 15 * 16 = 240, still fits a byte.
      const int cell = (y / 64) * 4 + x / 64;
      image.setPixel(x, y,
                     {static_cast<uint8_t>(cell * 16), tint, static_cast<uint8_t>(255 - cell * 16), 255});
    }
  }
  return Texture2D::createWithImage(image);
}

// 2,000 sprites; with `atlases` > 1 consecutive sprites alternate between
// atlases, the worst case for batching.
void spriteScene(benchmark::State& state, int atlases) {
  // The context must be current before the renderer and the textures are made.
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Renderer renderer;
  std::vector<RefPtr<Texture2D>> textures;
  for (int a = 0; a < atlases; ++a) textures.emplace_back(makeAtlas(static_cast<uint8_t>(a * 80)));
  RefPtr<Node> root(Node::create());
  // The fixed seed gives both benchmarks the same cells, positions, angles and scales, so only the
  // atlas order differs.
  std::srand(7);
  for (int i = 0; i < 2000; ++i) {
    // With two atlases even sprites take the first and odd ones the second, so the texture changes
    // at each neighbour.
    Texture2D* atlas = textures[i % atlases].get();
    const int cell = std::rand() % 16;
    // The inverse of makeAtlas's numbering: cell 6 gives the region at (128, 64).
    Sprite* sprite = Sprite::createWithTexture(atlas, Rect(cell % 4 * 64.0f, cell / 4 * 64.0f, 64, 64));
    sprite->setPosition(static_cast<float>(std::rand() % kWidth), static_cast<float>(std::rand() % kHeight));
    sprite->setRotation(static_cast<float>(std::rand() % 360));
    sprite->setScale(0.5f + static_cast<float>(std::rand() % 100) / 100.0f);
    root->addChild(sprite);
  }
  // Drained before timing starts, so releasing temporary references is not measured; the RefPtrs
  // keep the root and the atlases, and the root keeps its sprites.
  AutoreleasePool::instance().drain();
  const Mat4 projection = Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024);
  for (auto _ : state) {
    renderer.beginFrame(kWidth, kHeight, projection);
    root->visit(renderer, Mat4::identity(), 0);
    renderer.endFrame();
    // The swap is part of the timed iteration.
    context()->swapBuffers();
  }
  state.counters["draw_calls"] = renderer.drawCallsLastFrame();
  state.counters["sprites"] = 2000;
}

void BM_TwoThousandSpritesOneAtlas(benchmark::State& state) { spriteScene(state, 1); }
void BM_TwoThousandSpritesAlternatingAtlases(benchmark::State& state) { spriteScene(state, 2); }

BENCHMARK(BM_TwoThousandSpritesOneAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesAlternatingAtlases)->Unit(benchmark::kMillisecond);

}  // namespace
