// A GL context destroyed and replaced, as a phone does to a backgrounded app:
// every kind of GL resource the engine owns comes back on the new context and
// the same scene draws the same pixels.
//
// The test runs on contexts of its own, the shared test context untouched.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "platform/EglHeadlessContext.h"
#include "render/DrawNode.h"
#include "render/GLResource.h"
#include "render/GlyphAtlas.h"
#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/ProgramCache.h"
#include "render/ProgramState.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Node.h"

namespace reef {
namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr const char* kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

// A fragment shader with a uniform of its own, so a relinked program must find it again.
constexpr const char* kTintFragment = R"(precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_tint;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * u_tint;
}
)";

// Squares of four pixels. At (5, 0) the sum is 1 + 0, odd, so the pixel is dark; at (5, 5) it is 1
// + 1, even, so it is light.
Image checkerboard(int size) {
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      image.setPixel(x, y, light ? Color4B{250, 200, 30, 255} : Color4B{20, 40, 120, 255});
    }
  }
  return image;
}

// Counts pixels, not channels: the inner loop stops at the first channel that is off by more than
// the tolerance. With tolerance 1, 200 against 201 passes and 200 against 202 counts. Images of
// different size give one more than the pixel count of `a`, so a mismatch cannot look like 0.
int differingPixels(const Image& a, const Image& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height() + 1;
  int differing = 0;
  for (size_t i = 0; i < a.dataSize(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(a.data()[i + c] - b.data()[i + c]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

class ContextLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing of other tests may be on the registry: it is every resource of the process.
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
    GlyphAtlas::instance().clear();
    ProgramCache::instance().removeAll();
    // Objects waiting in the pool may still hold GL resources, so it is drained before the count
    // is taken.
    AutoreleasePool::instance().drain();
    foreignResources_ = GLResources::count();
    context_ = EglHeadlessContext::create(kWidth, kHeight);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(context_->makeCurrent());
    // Created after makeCurrent(), so that its GL objects belong to this context.
    renderer_ = std::make_unique<Renderer>();
    clearErrorLines();
  }
  void TearDown() override {
    // The scene goes first, then the pool and the caches, then the renderer and last the context,
    // so GL objects are given up while the context they belong to still exists.
    scene_.reset();
    AutoreleasePool::instance().drain();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
    GlyphAtlas::instance().clear();
    ProgramCache::instance().removeAll();
    renderer_.reset();
    context_.reset();
  }

  Image drawFrame() {
    context_->makeCurrent();
    // One unit is one pixel, with the origin at the bottom left. Image rows count from the top, so
    // a node at y 90 is found in row 120 - 90 = 30.
    renderer_->beginFrame(kWidth, kHeight, Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024));
    scene_->visit(*renderer_, Mat4::identity(), 0);
    renderer_->endFrame();
    return renderer_->readFramebuffer();
  }

  // As the platform runner does it.
  void loseContext(bool saveFirst = true) {
    // Contents can be read back only while the old context is alive, so saving comes before
    // everything else.
    if (saveFirst) GLResources::saveContents();
    // Announced before the context is destroyed and a new one made, so that the resources let go
    // of handles that mean nothing on the new context.
    GLResources::contextLost();
    context_.reset();
    context_ = EglHeadlessContext::create(kWidth, kHeight);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(context_->makeCurrent());
    // Needs the new context to be current, since the GL objects are created on it. The renderer
    // and the scene are the same objects as before the loss.
    GLResources::recreate();
  }

  // A picture file, a render target painted into, text, a custom program with
  // a uniform and an extra sampler, a draw node, a colour layer and a picture made in code.
  void buildScene(const std::string& pictureFile) {
    scene_ = RefPtr<Node>(Node::create());
    scene_->addChild(LayerColor::create({30, 90, 60, 255}, kWidth, kHeight));

    Sprite* fromFile = Sprite::create(pictureFile);
    ASSERT_NE(fromFile, nullptr);
    fromFile->setPosition({30, 90});
    scene_->addChild(fromFile);

    board_ = RenderTexture::create(64, 48);
    ASSERT_NE(board_, nullptr);
    RefPtr<DrawNode> paint(DrawNode::create());
    paint->drawSolidCircle({20, 20}, 14, 32, {1, 0.3f, 0.6f, 1});
    paint->drawSolidRect({34, 4}, {60, 44}, {0.2f, 0.9f, 1, 0.7f});
    // The paint is drawn into the target once, here, and is not part of the scene. Drawing another
    // frame cannot restore it; after a loss it has to come from the saved contents.
    board_->begin(*renderer_);
    paint->visit(*renderer_, Mat4::identity(), 0);
    board_->end(*renderer_);
    board_->setPosition({100, 90});
    scene_->addChild(board_);

    Label* label = Label::createWithTTF("Glow 42", kFont, 22);
    ASSERT_NE(label, nullptr);
    label->setPosition({10, 40});
    scene_->addChild(label);

    Program* tint = Program::createWithSources(ProgramCache::defaultVertexSource(), kTintFragment, "tint");
    ASSERT_NE(tint, nullptr);
    ProgramState* state = ProgramState::create(tint);
    // Set once and not repeated per frame. Linking a program resets its uniforms to zero, so the
    // state has to supply this value again on the new context.
    state->setUniformVec4("u_tint", {1, 0.5f, 0.25f, 1});
    Texture2D* madeInCode = Texture2D::createWithImage(checkerboard(16));
    ASSERT_NE(madeInCode, nullptr);
    // Differs from the smooth filtering a texture usually has, and the 2.5 scale below makes the
    // filter visible in the frame, so lost texture parameters would change pixels.
    madeInCode->setAliasTexParameters();
    Sprite* tinted = Sprite::createWithTexture(madeInCode);
    tinted->setProgramState(state);
    tinted->setScale(2.5f);
    tinted->setPosition({120, 30});
    scene_->addChild(tinted);

    DrawNode* lines = DrawNode::create();
    lines->drawSegment({0, 0}, {kWidth, kHeight}, 2, {1, 1, 1, 1});
    scene_->addChild(lines);
  }

  // Resources still registered after the clean-up in SetUp(); the scene's own are counted on top
  // of this.
  size_t foreignResources_ = 0;
  std::unique_ptr<EglHeadlessContext> context_;
  std::unique_ptr<Renderer> renderer_;
  RefPtr<Node> scene_;
  // Not owned: the scene holds the node, so the pointer is good as long as `scene_` is.
  RenderTexture* board_ = nullptr;
  testing::TempFolder folder_;
};

TEST_F(ContextLossTest, EveryKindOfResourceComesBackAndTheFrameIsTheSame) {
  const std::string picture = folder_.file("picture.png");
  ASSERT_TRUE(checkerboard(24).saveToFile(picture));
  buildScene(picture);
  const Image before = drawFrame();
  const Image boardBefore = board_->newImage(*renderer_);
  EXPECT_GT(GLResources::count(), foreignResources_);

  // The second loss shows that what was recreated is itself registered and can be saved and
  // restored again.
  for (int loss = 1; loss <= 2; ++loss) {
    SCOPED_TRACE("loss " + std::to_string(loss));
    loseContext();
    const Image after = drawFrame();
    EXPECT_EQ(differingPixels(before, after, 1), 0);
    EXPECT_EQ(differingPixels(board_->newImage(*renderer_), boardBefore, 1), 0);
  }
  // The streamed front() is evaluated just when the check fails, which means the list has an
  // entry.
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ContextLossTest, AContextThatStaysKeepsNothingAndDrawsOn) {
  const std::string picture = folder_.file("picture.png");
  ASSERT_TRUE(checkerboard(24).saveToFile(picture));
  buildScene(picture);
  const Image before = drawFrame();
  GLResources::saveContents();
  GLResources::discardSavedContents();
  // Tolerance 0, because the context was not replaced and the very same textures are drawn again.
  EXPECT_EQ(differingPixels(before, drawFrame(), 0), 0);
  // A loss with nothing saved: the painted board comes back empty, the rest whole.
  loseContext(false);
  const Image after = drawFrame();
  // The painted circle has its centre at (20, 20) counted from the bottom of a board 48 high,
  // which is row 48 - 20 = 28 of the image. Alpha 0 there means the paint is gone.
  EXPECT_EQ(board_->newImage(*renderer_).pixel(20, 28).a, 0) << "the paint was not kept";
  EXPECT_EQ(after.pixel(30, kHeight - 90), before.pixel(30, kHeight - 90)) << "the picture from its file";
}

TEST_F(ContextLossTest, APictureFileGoneMeanwhileComesBackTransparentWithOneErrorLine) {
  const std::string picture = folder_.file("picture.png");
  ASSERT_TRUE(checkerboard(24).saveToFile(picture));
  buildScene(picture);
  drawFrame();
  // Removed after a first frame, so the texture was loaded properly and the file is missed only
  // when the texture is recreated.
  std::filesystem::remove(picture);
  loseContext();
  const Image after = drawFrame();
  // Must hold before front() is used below.
  ASSERT_EQ(errorLines().size(), 1u);
  EXPECT_NE(errorLines().front().find("picture.png"), std::string::npos) << errorLines().front();
  EXPECT_EQ(after.pixel(30, kHeight - 90), (Color4B{30, 90, 60, 255})) << "the layer shows through";
  // Another frame must not try the file again and report it a second time.
  drawFrame();
  EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
}  // namespace reef
