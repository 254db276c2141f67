// Steady frames allocate nothing: the engine keeps every per-frame list's
// capacity, so once a screen has settled its frames make no heap allocation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "AllocationCounter.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/LoadingForm.h"
#include "GUI/SelectForm.h"
#include "SceneManager.h"
#include "render/TextureCache.h"
#include "scenario/GameScenario.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

constexpr int kSettleFrames = 120;
constexpr int kCountedFrames = 300;

class SteadyFrameAllocationTest : public GameScenario {
 protected:
  // A steady frame's allocations include those of its drawing.
  void SetUp() override {
    GameScenario::SetUp();
    drawEveryFrame();
  }

  // Settled: the screen's own start is over, and the pictures it preloads
  // for the next screen are decoded and uploaded (a loaded machine takes a
  // while for those).
  static void settle(reef::AutomationDriver& driver) {
    driver.frames(kSettleFrames);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (reef::TextureCache::instance().preloadsPending() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the decoder's turn
      driver.frames(1);
    }
    ASSERT_EQ(reef::TextureCache::instance().preloadsPending(), 0u) << "the preloads never finished";
  }

  // The heap allocations of kCountedFrames frames of the settled screen.
  static size_t countSteadyFrames(reef::AutomationDriver& driver) {
    alloc_counter::start();
    driver.frames(kCountedFrames);
    return alloc_counter::stop();
  }

  static void expectNoAllocations(reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(settle(driver));
    const size_t allocations = countSteadyFrames(driver);
    EXPECT_EQ(allocations, 0u) << "over " << kCountedFrames << " frames; first call stacks:\n"
                               << alloc_counter::describeStacks();
  }

  // Screens whose game code still allocates now and then (a creature
  // swimming in, a counter's text): the engine's own part must not.
  static void expectNoEngineAllocations(reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(settle(driver));
    const size_t allocations = countSteadyFrames(driver);
    const size_t engine = alloc_counter::engineAllocations();
    std::printf("%zu allocations over %d frames, %zu of them by the engine\n", allocations, kCountedFrames,
                engine);
    EXPECT_EQ(engine, 0u) << "over " << kCountedFrames << " frames; first engine call stacks:\n"
                          << alloc_counter::describeEngineStacks();
  }

  static void reachTheTitleScreen(reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
  }

  // From the launch through the title screen's start button to the house hub.
  static void reachTheHub(reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheTitleScreen(driver));
    ASSERT_NO_FATAL_FAILURE(tapStart(driver));
    driver.wait(4);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
  }

  // On from the hub through the spa's door and the loading screen into the room.
  static void reachTheSpa(reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheHub(driver));
    auto* hub = dynamic_cast<SelectForm*>(form(WINDOW_SELECT));
    ASSERT_NE(hub, nullptr);
    reef::ui::ImageView* door = hub->getDoor(ROOM_SPA);
    ASSERT_NE(door, nullptr);
    const reef::Size size = door->getContentSize();
    driver.tapAt(windowPointOf(door, {size.width / 2, size.height / 2}));
    driver.wait(SelectForm::kTurnDelay + LoadingForm::kRoomDelay + 0.5f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
  }
};

TEST_F(SteadyFrameAllocationTest, HomeScreen) {
  play([&](reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheTitleScreen(driver));
    expectNoAllocations(driver);
  });
}

TEST_F(SteadyFrameAllocationTest, Hub) {
  play([&](reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheHub(driver));
    expectNoEngineAllocations(driver);
  });
}

// The spa room once its gift box has dropped in (the menu bar looks for a
// video every 5 s) and the creatures have swum by.
TEST_F(SteadyFrameAllocationTest, SpaRoom) {
  play([&](reef::AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheSpa(driver));
    driver.wait(MenuControl::kBoxCheckInterval + 2);
    expectNoEngineAllocations(driver);
  });
}

}  // namespace
}  // namespace scenario
