// Shared set-up of the painting-board tests: the headless GL context, the
// built asset tree as the resource root (for res/Shaders/), a running scene
// for what the scheduler drives, and small pictures made in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Custom/GraphicsBoard.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/render/GLTestFixture.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace board_testing {

using Pixel = std::array<int, 4>;

class BoardTest : public reef::testing::GLTestFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    GLTestFixture::SetUp();
    savedRoot_ = reef::FileUtils::instance().resourceRoot();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    ASSERT_NE(assets, nullptr) << "LAGOONA_ASSETS names the built asset tree";
    reef::FileUtils::instance().setResourceRoot(assets);
    reef::clearErrorLines();
  }

  void TearDown() override {
    reef::Director::instance().reset();
    reef::FileUtils::instance().setResourceRoot(savedRoot_);
    GLTestFixture::TearDown();
  }

  // A running scene, so that scheduled board work runs on mainLoop.
  reef::Scene* runningScene() {
    if (!scene_) {
      scene_ = reef::Scene::create();
      reef::Director::instance().runWithScene(scene_);
    }
    return scene_;
  }

  static void runFrames(int count) {
    for (int i = 0; i < count; ++i) reef::Director::instance().mainLoop(kFrame);
  }

  // An image of one premultiplied colour.
  static reef::Image solidImage(int width, int height, reef::Color4B color) {
    reef::Image image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, color);
    }
    return image;
  }

  static reef::Sprite* spriteOf(const reef::Image& image) {
    return reef::Sprite::createWithTexture(reef::Texture2D::createWithImage(image));
  }

  // A one-pixel brush: each stamp covers exactly the pixel whose centre it sits on.
  static reef::Sprite* dotBrush(uint8_t alpha = 255) {
    return spriteOf(solidImage(1, 1, {alpha, alpha, alpha, alpha}));
  }

  // A board on a solid picture with a one-pixel white brush.
  static GraphicsBoard* makeBoard(int width, int height, EGraphicsBoardMode mode = BOARD_MODE_COLOR,
                                  reef::Color4B picture = {200, 100, 50, 255}) {
    GraphicsBoard* board = GraphicsBoard::Create();
    if (!board->InitWithFile(spriteOf(solidImage(width, height, picture)), dotBrush(), mode,
                             {255, 255, 255, 255}, false)) {
      return nullptr;
    }
    return board;
  }

  // Where to put a stamp so that it lands on pixel (x, row) of the mask, with
  // row 0 the picture's top row (the board at the origin).
  static reef::Vec2 pixelCentre(int x, int row, int maskHeight) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(maskHeight - row) - 0.5f};
  }

  static int paintedPixels(const reef::Image& mask) {
    int painted = 0;
    for (size_t i = 3; i < mask.dataSize(); i += 4) painted += mask.data()[i] != 0;
    return painted;
  }

  static int alphaAt(const reef::Image& image, int x, int y) { return image.pixel(x, y).a; }

  // The board drawn alone into a target of its picture's size (anchored at the
  // lower-left corner), read back top row first.
  reef::Image drawBoard(GraphicsBoard* board) {
    const reef::Size size = board->native_sprite()->getContentSize();
    board->setAnchorPoint({0, 0});
    return drawIntoTarget(*board, static_cast<int>(size.width), static_cast<int>(size.height));
  }

  // The file is written into the test's temporary folder; returns its path.
  static std::string writePicture(const std::string& name, const reef::Image& image) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(image.saveToFile(path));
    return path;
  }

  static bool loggedAssertion(const std::string& function, int line = -1) {
    const std::string wanted = "Classes/Custom/GraphicsBoard function:" + function +
                               (line >= 0 ? " line:" + std::to_string(line) : std::string(" line:"));
    for (const auto& logged : reef::errorLines()) {
      if (logged.find(wanted) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::string savedRoot_;
  reef::Scene* scene_ = nullptr;
};

}  // namespace board_testing
