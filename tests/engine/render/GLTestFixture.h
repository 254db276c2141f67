// A headless GLES 2.0 context for render, ui and anim tests.
//
// One EGL surfaceless context lives for the whole test process (creating one
// per test would dominate the run time); every test gets a fresh Renderer and
// empty texture and sprite-frame caches.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/Ref.h"
#include "platform/EglHeadlessContext.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace reef::testing {

inline EglHeadlessContext* sharedHeadlessContext() {
  static std::unique_ptr<EglHeadlessContext> context = EglHeadlessContext::create(320, 480);
  return context.get();
}

class GLTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(sharedHeadlessContext(), nullptr) << "no headless EGL context (Mesa surfaceless)";
    ASSERT_TRUE(sharedHeadlessContext()->makeCurrent());
    renderer = std::make_unique<Renderer>();
  }

  void TearDown() override {
    AutoreleasePool::instance().drain();
    renderer.reset();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
  }

  // Premultiplied RGBA of one pixel as four ints, for readable failures.
  static std::array<int, 4> rgba(const Image& image, int x, int y) {
    const Color4B c = image.pixel(x, y);
    return {c.r, c.g, c.b, c.a};
  }

  // Draws `node` into a new target of that size and reads it back, top row first.
  Image drawIntoTarget(Node& node, int width, int height) {
    RefPtr<RenderTexture> target(RenderTexture::create(width, height));
    target->begin(*renderer);
    node.visit(*renderer, Mat4::identity(), 0);
    target->end(*renderer);
    return target->newImage(*renderer);
  }

  // The draw calls of one 64 x 64 frame that `body` draws into.
  int drawCallsForFrame(const std::function<void(Renderer&)>& body) {
    renderer->beginFrame(64, 64, Mat4::orthographic(0, 64, 0, 64, -1, 1));
    body(*renderer);
    renderer->endFrame();
    return renderer->drawCallsLastFrame();
  }

  std::unique_ptr<Renderer> renderer;
};

}  // namespace reef::testing
