// Painting cost of a 512 x 512 painting board on headless Mesa: one 200-unit
// stroke segment (200 stamps in one render-target pass) and one coverage
// test (the whole mask read back and counted against a picture).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Custom/BoardCoverage.h"
#include "Custom/GraphicsBoard.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "platform/EglHeadlessContext.h"
#include "render/Image.h"
#include "render/ProgramCache.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

namespace {

using namespace reef;

constexpr int kMaskSize = 512;

EglHeadlessContext* context() {
  static std::unique_ptr<EglHeadlessContext> shared = EglHeadlessContext::create(64, 64);
  return shared.get();
}

// The shaders come from the built asset tree: $LAGOONA_ASSETS or build/assets.
void useAssetTree() {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  FileUtils::instance().setResourceRoot(assets && *assets ? assets : "build/assets");
}

// A round brush of the given diameter with a soft rim, premultiplied white.
Sprite* roundBrush(int diameter) {
  Image image(diameter, diameter);
  const float radius = static_cast<float>(diameter) / 2;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float distance =
          std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius);
      const float coverage = std::fmin(std::fmax((radius - distance) / 3.0f, 0.0f), 1.0f);
      const auto a = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
      image.setPixel(x, y, {a, a, a, a});
    }
  }
  return Sprite::createWithTexture(Texture2D::createWithImage(image));
}

// A disc filling the picture: the reference shape whose coverage is counted.
Image discPicture() {
  Image image(kMaskSize, kMaskSize);
  const float radius = kMaskSize / 2.0f;
  for (int y = 0; y < kMaskSize; ++y) {
    for (int x = 0; x < kMaskSize; ++x) {
      if (std::hypot(x + 0.5f - radius, y + 0.5f - radius) < radius)
        image.setPixel(x, y, {240, 150, 160, 255});
    }
  }
  return image;
}

// Runs the body with a board in mode 0 over the picture on its own context;
// the program cache is emptied around it, so no other benchmark's GL names
// are used here.
template <typename Body>
void withBoard(benchmark::State& state, const Image& picture, Body&& body) {
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  ProgramCache::instance().removeAll();
  useAssetTree();
  {
    Renderer renderer;
    RefPtr<GraphicsBoard> board(GraphicsBoard::Create());
    if (!board->InitWithFile(Sprite::createWithTexture(Texture2D::createWithImage(picture)), roundBrush(24),
                             BOARD_MODE_COLOR, {255, 255, 255, 255}, false)) {
      state.SkipWithError("the board cannot be made");
      return;
    }
    AutoreleasePool::instance().drain();
    body(renderer, *board);
  }
  AutoreleasePool::instance().drain();
  ProgramCache::instance().removeAll();
}

// Paints the board before a measurement: strokes from `left` to `right` on
// every `step`-th row from `top` up to `bottom`.
void strokeRows(GraphicsBoard& board, float left, float right, int top, int bottom, int step) {
  for (int y = top; y < bottom; y += step)
    board.BrushMove({left, static_cast<float>(y)}, {right, static_cast<float>(y)});
}

void BM_BoardStrokeSegment200(benchmark::State& state) {
  withBoard(state, discPicture(), [&](Renderer&, GraphicsBoard& board) {
    int row = 0;
    for (auto _ : state) {
      const float y = 20.0f + static_cast<float>(row++ % 470);
      board.BrushMove({50, y}, {250, y});
      glFinish();  // count the rasterising too, not only the queueing
    }
    state.counters["stamps"] = 200;
  });
}

void BM_BoardCoverageReadBack512(benchmark::State& state) {
  const Image picture = discPicture();
  withBoard(state, picture, [&](Renderer&, GraphicsBoard& board) {
    strokeRows(board, 30, 480, 30, 480, 12);
    BoardCoverage coverage;
    for (auto _ : state) {
      const Image mask = board.ReadMaskImage();
      coverage = BoardCoverage::Count(picture, mask, kMaskSize, kMaskSize);
      benchmark::DoNotOptimize(coverage);
    }
    state.counters["pixels"] = kMaskSize * kMaskSize;
    state.counters["rate"] = coverage.total ? static_cast<double>(coverage.painted) / coverage.total : 0.0;
  });
}

// A stroke end on a full-screen (640 x 960) blemish picture whose shape is a
// 160-pixel disc: the way the coverage blemish measures it now (the shape
// read once, only its rectangle read back) and the former way (the picture
// decoded from disk and the whole mask read back at every stroke end).
constexpr int kScreenW = 640, kScreenH = 960, kDisc = 160;

Image fullScreenBlemish() {
  Image image(kScreenW, kScreenH);
  for (int y = 0; y < kDisc; ++y) {
    for (int x = 0; x < kDisc; ++x) {
      if (std::hypot(x + 0.5f - kDisc / 2.0f, y + 0.5f - kDisc / 2.0f) < kDisc / 2.0f)
        image.setPixel(300 + x, 400 + y, {240, 150, 160, 255});
    }
  }
  return image;
}

// The blemish board with its disc painted over, as at a stroke end.
template <typename Body>
void withPaintedScreenBoard(benchmark::State& state, Body&& body) {
  const Image picture = fullScreenBlemish();
  withBoard(state, picture, [&](Renderer& renderer, GraphicsBoard& board) {
    strokeRows(board, 300, 460, 410, 560, 10);
    body(renderer, board, picture);
  });
}

void BM_StrokeEndFullScreenShape(benchmark::State& state) {
  withPaintedScreenBoard(state, [&](Renderer& renderer, GraphicsBoard& board, const Image& picture) {
    const BoardCoverageShape shape = BoardCoverageShape::FromImage(picture, kScreenW, kScreenH);
    BoardCoverage coverage;
    for (auto _ : state) {
      const Image mask = renderer.readPixels(*board.render_texture()->getTarget(), shape.left, shape.top,
                                             shape.width, shape.height);
      coverage = BoardCoverage::Count(shape, mask);
      benchmark::DoNotOptimize(coverage);
    }
    state.counters["pixelsRead"] = shape.width * shape.height;
    state.counters["rate"] = coverage.total ? static_cast<double>(coverage.painted) / coverage.total : 0.0;
  });
}

void BM_StrokeEndFullScreenDecodeAndReadAll(benchmark::State& state) {
  withPaintedScreenBoard(state, [&](Renderer&, GraphicsBoard& board, const Image& picture) {
    const std::string file = "/tmp/lagoona-bench-blemish.png";
    picture.saveToFile(file);
    BoardCoverage coverage;
    for (auto _ : state) {
      Image reference;
      reference.initWithFile(file);
      const Image mask = board.ReadMaskImage();
      coverage = BoardCoverage::Count(reference, mask, kScreenW, kScreenH);
      benchmark::DoNotOptimize(coverage);
    }
    std::remove(file.c_str());
    state.counters["pixelsRead"] = kScreenW * kScreenH;
  });
}

BENCHMARK(BM_StrokeEndFullScreenShape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeEndFullScreenDecodeAndReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardStrokeSegment200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCoverageReadBack512)->Unit(benchmark::kMillisecond);

}  // namespace
