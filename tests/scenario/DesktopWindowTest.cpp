// The desktop window as a player meets it: it fits the screen, may be resized
// without stretching the game, and the mouse still lands where it points.
// Needs an X display: CTest runs it under xvfb-run on a 1366 x 768 screen.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "audio/AudioEngine.h"
#include "platform/AppRunner.h"
#include "platform/Letterbox.h"
#include "platform/SdlWindowContext.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scenario/GameScenario.h"
#include "scenario/XWindowSize.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "ui/Widget.h"

namespace scenario {
namespace {

constexpr uint8_t kBar[3] = {46, 138, 158};

bool isBar(const reef::Image& image, int x, int y) {
  const uint8_t* p = image.data() + (static_cast<size_t>(y) * image.width() + x) * 4;
  return std::abs(p[0] - kBar[0]) <= 2 && std::abs(p[1] - kBar[1]) <= 2 && std::abs(p[2] - kBar[2]) <= 2;
}

class DesktopWindow : public GameScenario {
 protected:
  void SetUp() override {
    GameScenario::SetUp();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (CTest runs it under xvfb-run)";
    useWindow();
  }

  // Lets the window system deliver what was asked of it (a resize, clicks)
  // until `done`: a loaded machine's X server and GL drawable may take
  // seconds, so the deadline is generous and only a failure waits it out.
  static void settle(reef::AutomationDriver& driver, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      SDL_Delay(10);  // the X server's turn
      reef::AppRunner::current()->pumpWindowEvents();
      driver.frames(1);
    }
  }

  static void click(SDL_Window* window, reef::Vec2 point) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = SDL_GetWindowID(window);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = static_cast<int>(point.x);
      event.button.y = static_cast<int>(point.y);
      SDL_PushEvent(&event);
    }
  }
};

TEST_F(DesktopWindow, FitsTheScreenLetterboxesWhenResizedAndTheMouseStillHits) {
  play([&](reef::AutomationDriver& driver) {
    reef::SdlWindowContext* context = reef::AppRunner::current()->window();
    ASSERT_NE(context, nullptr);
    SDL_Window* window = context->window();

    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_LE(height, usable.h * 0.9 + 1) << "room is left for the title bar";
    EXPECT_GT(height, usable.h * 0.8);
    EXPECT_EQ(width * 3, height * 2) << "the game's 2:3";
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    const int frameWidth = context->pixelWidth(), frameHeight = context->pixelHeight();

    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    SDL_SetWindowSize(window, 1000, 700);
    settle(driver, [&] {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      return w == 1000 && h == 700;
    });
    SDL_GetWindowSize(window, &width, &height);
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 700);
    EXPECT_EQ(context->pixelWidth(), frameWidth) << "the game keeps its frame";

    // The GL drawable follows the X window a frame or more later on a loaded
    // machine, and until then the window's pixels are the old buffer's: wait
    // until the picture read back shows the whole letterbox.
    const reef::PixelRect box = reef::letterboxRect(frameWidth, frameHeight, 1000, 700);
    EXPECT_EQ(box.height, 700);
    EXPECT_NEAR(box.width, 700 * 2 / 3, 1) << "not stretched";
    const auto letterboxed = [&box](const reef::Image& shot, std::string* wrong) {
      if (shot.width() != 1000 || shot.height() != 700) {
        if (wrong)
          *wrong = "window pixels " + std::to_string(shot.width()) + " x " + std::to_string(shot.height());
        return false;
      }
      for (int y : {5, 350, 695}) {
        const std::pair<int, bool> samples[] = {
            {3, true}, {996, true}, {box.x - 3, true}, {box.x + box.width / 2, false}};
        for (const auto& [x, bar] : samples) {
          if (isBar(shot, x, y) != bar) {
            if (wrong)
              *wrong = (bar ? "no bar at " : "a bar in the game at ") + std::to_string(x) + ", " +
                       std::to_string(y);
            return false;
          }
        }
      }
      return true;
    };
    reef::Image shot;
    settle(driver, [&] {
      shot = context->readWindowPixels();
      return letterboxed(shot, nullptr);
    });
    std::string wrong;
    EXPECT_TRUE(letterboxed(shot, &wrong)) << wrong;
    if (const char* keep = std::getenv("LAGOONA_WINDOW_SHOT")) shot.saveToFile(keep);

    auto* musicOn =
        dynamic_cast<reef::ui::Widget*>(reef::AutomationDriver::findFrontMostVisible("Button_music_on"));
    ASSERT_NE(musicOn, nullptr);
    const reef::Rect inFrame = reef::AutomationDriver::windowRectOf(musicOn);
    const float cx = inFrame.midX(), cy = inFrame.midY();
    const reef::Vec2 inWindow{box.x + cx * box.width / frameWidth,
                              700 - (box.y + cy * box.height / frameHeight)};
    click(window, inWindow);
    settle(driver, [&] { return !musicOn->isVisible(); });
    EXPECT_FALSE(musicOn->isVisible()) << "the click on the music button switched the music off";
    auto* musicOff = reef::AutomationDriver::findFrontMostVisible("Button_music_off");
    EXPECT_NE(musicOff, nullptr);
  });
}

// F11 on an X server with no window manager: nobody makes the window full
// screen, so the game must keep following the window's real size, letterboxed
// whole inside it, and not the size full screen asked for.
TEST_F(DesktopWindow, FullScreenThatNoWindowManagerGrantsStillShowsTheWholeGame) {
  play([&](reef::AutomationDriver& driver) {
    reef::SdlWindowContext* context = reef::AppRunner::current()->window();
    ASSERT_NE(context, nullptr);
    SDL_Window* window = context->window();
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    // Wider than the game, so that the letterbox has bars.
    int width = 0, height = 0;
    SDL_SetWindowSize(window, 700, 600);
    settle(driver, [&] { return realWindowSize(window, width, height) && width == 700 && height == 600; });
    ASSERT_EQ(width, 700);

    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.windowID = SDL_GetWindowID(window);
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = SDLK_F11;
    press.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&press);
    settle(driver, [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; });
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) << "F11 asked for full screen";
    // Whatever the window system made of it (nothing, without a window manager):
    // a few frames, then the window as it really is.
    for (int i = 0; i < 30; ++i) {
      SDL_Delay(10);
      reef::AppRunner::current()->pumpWindowEvents();
      driver.frames(1);
    }
    ASSERT_TRUE(realWindowSize(window, width, height));

    reef::Image shot = context->readWindowPixels();
    if (const char* keep = std::getenv("LAGOONA_WINDOW_SHOT")) shot.saveToFile(keep);
    ASSERT_EQ(shot.width(), width) << "drawn for the window's real size";
    ASSERT_EQ(shot.height(), height);
    const reef::PixelRect box =
        reef::letterboxRect(context->pixelWidth(), context->pixelHeight(), width, height);
    ASSERT_GT(box.width, 0);
    const int middle = height / 2;
    EXPECT_TRUE(isBar(shot, 2, middle)) << "left bar";
    EXPECT_TRUE(isBar(shot, width - 3, middle)) << "right bar";
    EXPECT_TRUE(isBar(shot, box.x - 2, middle));
    EXPECT_TRUE(isBar(shot, box.x + box.width + 1, middle));
    // The game whole: its own frame scaled into the box (top, middle and bottom rows).
    const reef::Image frame = reef::AppRunner::current()->renderer()->readFramebuffer();
    for (float share : {0.02f, 0.5f, 0.98f}) {
      const int frameY = static_cast<int>(share * frame.height());
      // The box is placed from the bottom (GL), the shot's rows run from the top.
      const int shotY = height - box.y - box.height + static_cast<int>(share * box.height);
      int close = 0;
      for (int i = 1; i < 10; ++i) {
        const reef::Color4B a = frame.pixel(frame.width() * i / 10, frameY);
        const reef::Color4B b = shot.pixel(box.x + box.width * i / 10, shotY);
        close += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
      }
      EXPECT_GE(close, 7) << "the game's row at " << share << " shows at its place";
    }
  });
}

// A hidden window is the app in the background: nothing drawn, the audio
// output paused; shown again, it plays on.
TEST_F(DesktopWindow, AHiddenWindowGoesToTheBackgroundAndComesBackWhenShown) {
  play([&](reef::AutomationDriver& driver) {
    reef::AppRunner* runner = reef::AppRunner::current();
    SDL_Window* window = runner->window()->window();
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    SDL_HideWindow(window);
    settle(driver, [&] { return runner->isInBackground(); });
    ASSERT_TRUE(runner->isInBackground());
    EXPECT_TRUE(reef::AudioEngine::instance().isOutputPaused());
    const uint64_t drawn = runner->framesDrawn();
    driver.frames(10);
    EXPECT_EQ(runner->framesDrawn(), drawn);
    SDL_ShowWindow(window);
    settle(driver, [&] { return !runner->isInBackground(); });
    EXPECT_FALSE(runner->isInBackground());
    EXPECT_FALSE(reef::AudioEngine::instance().isOutputPaused());
    driver.frames(2);
    EXPECT_GT(runner->framesDrawn(), drawn);
  });
}

// The window's GL context replaced (a driver reset): the window shows the same picture.
TEST_F(DesktopWindow, ALostContextInTheWindowShowsTheSamePicture) {
  play([&](reef::AutomationDriver& driver) {
    reef::SdlWindowContext* context = reef::AppRunner::current()->window();
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    const reef::Image before = context->readWindowPixels();
    ASSERT_TRUE(driver.loseContext());
    const reef::Image after = context->readWindowPixels();
    ASSERT_EQ(after.width(), before.width());
    ASSERT_EQ(after.height(), before.height());
    int differing = 0;
    for (size_t i = 0; i < before.dataSize(); ++i)
      differing += std::abs(before.data()[i] - after.data()[i]) > 1;
    EXPECT_EQ(differing, 0);
    driver.wait(0.5f);
    tapStart(driver);
    driver.wait(1);
    EXPECT_EQ(sceneId(), SCENE_SELECT) << "plays on after the loss";
  });
}

}  // namespace
}  // namespace scenario
