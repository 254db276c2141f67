/*
 * Checks how sprites are shaded and how their quads are joined into draw calls. The shader tests
 * write source files to a temporary folder, load them through ProgramCache, attach the result to a
 * sprite with a ProgramState and read back one pixel. The batch tests draw sprites in a set order
 * and count the draw calls, changing one property at a time. Flips and tints are checked by pixel
 * as well. ProgramCache and SpriteFrameCache are singletons, so the file and frame names the tests
 * use are shared state.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "GLTestFixture.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/LayerColor.h"
#include "render/ProgramCache.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace reef {
namespace {

using Pixel = std::array<int, 4>;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// program is loaded from it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class ShaderAndBatchTest : public testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    // TempDir ends with a path separator, so file names are appended to it directly.
    folder_ = ::testing::TempDir();
  }

  // A texture of one solid straight colour.
  static Texture2D* solidTexture(int width, int height, Color4B color) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, color);
    }
    return Texture2D::createWithImage(image);
  }

  // Draws the sprite centred into a fresh target of its size and reads it back.
  Image drawAlone(Sprite* sprite) {
    // Moves the sprite to the middle of the target and leaves it there. Its content size is cut to
    // whole pixels for the target size.
    const Size size = sprite->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    return drawIntoTarget(*sprite, static_cast<int>(size.width), static_cast<int>(size.height));
  }

  std::string folder_;
};

// Red comes only from the first texture and green only from the second, so one pixel tells which
// samplers were bound.
constexpr const char* kTwoSamplerFragment = R"(precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = vec4(texture2D(u_texture, v_texCoord).r, texture2D(u_texture1, v_texCoord).g, 0.0, 1.0);
}
)";

TEST_F(ShaderAndBatchTest, ASecondSamplerReachesTheShader) {
  // The default vertex source supplies the v_texCoord and v_color varyings that the fragment
  // source reads.
  writeFile(folder_ + "two.vsh", ProgramCache::defaultVertexSource());
  writeFile(folder_ + "two.fsh", kTwoSamplerFragment);
  Program* program = ProgramCache::instance().getProgram(folder_ + "two.vsh", folder_ + "two.fsh");
  ASSERT_NE(program, nullptr);

  RefPtr<RenderTexture> mask(RenderTexture::create(4, 4));
  // Clearing is enough to fill the mask with green, with no begin and end around it.
  mask->clear(*renderer, {0, 1, 0, 1});
  RefPtr<Sprite> sprite(Sprite::createWithTexture(solidTexture(4, 4, {255, 0, 0, 255})));
  ProgramState* state = ProgramState::create(program);
  state->setUniformTexture("u_texture1", mask->getTexture());
  sprite->setProgramState(state);
  // The red 255 is the sprite's own texture and the green 255 is the mask. Blue and alpha are
  // constants in the shader.
  EXPECT_EQ(rgba(drawAlone(sprite.get()), 2, 2), (Pixel{255, 255, 0, 255}));

  // Without the mask bound the second sampler reads black.
  state->setUniformTexture("u_texture1", nullptr);
  EXPECT_EQ(rgba(drawAlone(sprite.get()), 2, 2), (Pixel{255, 0, 0, 255}));
}

TEST_F(ShaderAndBatchTest, AFailingShaderLogsOnceAndTheSpriteDrawsWithTheDefaultProgram) {
  writeFile(folder_ + "broken.vsh", ProgramCache::defaultVertexSource());
  // The statement has no semicolon, so the fragment stage fails while the vertex stage is valid,
  // and the error line has to name the .fsh file.
  writeFile(folder_ + "broken.fsh", "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0) }\n");
  const size_t before = errorLines().size();
  EXPECT_EQ(ProgramCache::instance().getProgram(folder_ + "broken.vsh", folder_ + "broken.fsh"), nullptr);
  ASSERT_EQ(errorLines().size(), before + 1);
  const std::string& line = errorLines().back();
  EXPECT_NE(line.find("broken.fsh"), std::string::npos) << line;
  EXPECT_NE(line.find("fragment shader does not compile"), std::string::npos) << line;
  // Compile logs from a driver often span several lines, but the error must still fill just one
  // log line.
  EXPECT_EQ(line.find('\n'), std::string::npos);

  // Asking again must give null without a second error line, or a sprite created over and over
  // would flood the log.
  EXPECT_EQ(ProgramCache::instance().getProgram(folder_ + "broken.vsh", folder_ + "broken.fsh"), nullptr);
  EXPECT_EQ(errorLines().size(), before + 1);

  // A null program selects the fallback. The extra green texture set on the state must not disturb
  // it, so the sprite still shows its own blue.
  ProgramState* state = ProgramState::create(nullptr);
  EXPECT_TRUE(state->usesFallbackProgram());
  state->setUniformTexture("u_texture1", solidTexture(1, 1, {0, 255, 0, 255}));
  RefPtr<Sprite> sprite(Sprite::createWithTexture(solidTexture(4, 4, {0, 0, 255, 255})));
  sprite->setProgramState(state);
  EXPECT_EQ(rgba(drawAlone(sprite.get()), 1, 1), (Pixel{0, 0, 255, 255}));
}

TEST_F(ShaderAndBatchTest, MissingShaderFileFailsSoftly) {
  const size_t before = errorLines().size();
  EXPECT_EQ(ProgramCache::instance().getProgram(folder_ + "none.vsh", folder_ + "none.fsh"), nullptr);
  // Both files are absent, yet the pair costs one error line, not two.
  EXPECT_EQ(errorLines().size(), before + 1);
}

TEST_F(ShaderAndBatchTest, SpritesOfOneAtlasBatchIntoOneDrawCall) {
  Texture2D* atlas = solidTexture(16, 16, {255, 255, 255, 255});
  SpriteFrameCache::instance().addSpriteFrameFromRegion("a", atlas, {0, 0, 8, 8});
  SpriteFrameCache::instance().addSpriteFrameFromRegion("b", atlas, {8, 8, 8, 8});
  std::vector<RefPtr<Sprite>> sprites;
  // Neighbouring sprites use different frames, so the single draw call shows that a change of
  // rectangle on one texture does not end a batch.
  for (int i = 0; i < 100; ++i) sprites.emplace_back(Sprite::createWithSpriteFrameName(i % 2 ? "a" : "b"));
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) {
              for (auto& sprite : sprites) sprite->visit(r, Mat4::identity(), 0);
            }),
            1);
}

TEST_F(ShaderAndBatchTest, ABatchBreaksWhereTextureBlendProgramOrTargetChanges) {
  RefPtr<Texture2D> first(solidTexture(2, 2, {255, 0, 0, 255}));
  RefPtr<Texture2D> second(solidTexture(2, 2, {0, 255, 0, 255}));
  auto sprite = [](Texture2D* texture) { return RefPtr<Sprite>(Sprite::createWithTexture(texture)); };
  auto draw = [](Renderer& r, std::initializer_list<Sprite*> list) {
    for (Sprite* s : list) s->visit(r, Mat4::identity(), 0);
  };
  RefPtr<Sprite> a = sprite(first.get()), b = sprite(first.get()), c = sprite(second.get());

  // The order is first, second, first texture. Drawing order must hold, so b cannot join a's batch
  // across c and the count is 3.
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) { draw(r, {a.get(), c.get(), b.get()}); }), 3);

  b->setBlendFunc(BlendFunc::ADDITIVE);
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) { draw(r, {a.get(), b.get()}); }), 2);
  // Puts b back to a blend that matches a, so that the next checks differ only in program state.
  b->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

  // Sharing one state object keeps the batch whole. Two states of the same program split it,
  // because each can carry its own uniforms.
  RefPtr<ProgramState> shared(ProgramState::create(ProgramCache::instance().defaultProgram()));
  a->setProgramState(shared.get());
  b->setProgramState(shared.get());
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) { draw(r, {a.get(), b.get()}); }), 1);
  b->setProgramState(ProgramState::create(ProgramCache::instance().defaultProgram()));
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) { draw(r, {a.get(), b.get()}); }), 2);
  // Both sprites return to the default state, leaving the change of target as the only reason for
  // a split.
  a->setProgramState(nullptr);
  b->setProgramState(nullptr);

  RefPtr<RenderTexture> target(RenderTexture::create(4, 4));
  EXPECT_EQ(drawCallsForFrame([&](Renderer& r) {
              draw(r, {a.get()});
              // Nothing is drawn into the target, so it adds no call of its own, but the switch
              // still separates a from b and gives 2.
              target->begin(r);
              target->end(r);
              draw(r, {b.get()});
            }),
            2);
}

TEST_F(ShaderAndBatchTest, FlippedSpritesMirrorTheirTexture) {
  // Left column red, right column green, top row with blue added.
  Image image(2, 2);
  image.setPixel(0, 0, {255, 0, 255, 255});
  image.setPixel(1, 0, {0, 255, 255, 255});
  image.setPixel(0, 1, {255, 0, 0, 255});
  image.setPixel(1, 1, {0, 255, 0, 255});
  RefPtr<Texture2D> texture(Texture2D::createWithImage(image));
  // Nearest sampling keeps the four colours from mixing, so the corner can be compared exactly.
  texture->setAliasTexParameters();
  RefPtr<Sprite> sprite(Sprite::createWithTexture(texture.get()));

  struct Case {
    bool flipX, flipY;
    Pixel topLeft;
  };
  // The top left pixel names the source corner. With both flips it must be the bottom right one,
  // plain green.
  const Case cases[] = {{false, false, {255, 0, 255, 255}},
                        {true, false, {0, 255, 255, 255}},
                        {false, true, {255, 0, 0, 255}},
                        {true, true, {0, 255, 0, 255}}};
  for (const Case& c : cases) {
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    EXPECT_EQ(rgba(drawAlone(sprite.get()), 0, 0), c.topLeft) << "flipX " << c.flipX << " flipY " << c.flipY;
  }
}

TEST_F(ShaderAndBatchTest, ColourAndOpacityTintPremultiplied) {
  RefPtr<Sprite> sprite(Sprite::createWithTexture(solidTexture(2, 2, {255, 255, 255, 255})));
  sprite->setColor({255, 0, 0});
  sprite->setOpacity(128);
  const auto pixel = rgba(drawAlone(sprite.get()), 1, 1);
  // White tinted red at opacity 128 gives 255 * 128 / 255 = 128 in red as well as in alpha. Red
  // left at 255 would mean the colour was not premultiplied. The tolerance of 1 allows for
  // rounding.
  EXPECT_NEAR(pixel[0], 128, 1);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_NEAR(pixel[3], 128, 1);
}

}  // namespace
}  // namespace reef
