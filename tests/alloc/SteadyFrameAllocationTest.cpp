// Steady frames allocate nothing: the engine keeps every per-frame list's
// capacity and the game keeps its own, so once a screen has settled its
// frames make no heap allocation in our code, malloc included, while a
// finger drags a tool, paints or turns the carousel, and in the frames the
// automation driver waits through. The GL driver's own allocations (Mesa
// allocating inside a GL call) are told apart by their stacks and left out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "AllocationCounter.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/LoadingForm.h"
#include "GUI/SelectForm.h"
#include "GUI/WindowId.h"
#include "SceneManager.h"
#include "render/TextureCache.h"
#include "scenario/RoomScenario.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;
using reef::Vec2;

constexpr int kSettleFrames = 120;

class SteadyFrameAllocationTest : public RoomScenario {
 protected:
  // A steady frame's allocations include those of its drawing.
  void SetUp() override {
    RoomScenario::SetUp();
    drawEveryFrame();
  }

  // Settled: the screen's own start is over, and the pictures it preloads
  // for the next screen are decoded and uploaded (a loaded machine takes a
  // while for those).
  static void settle(AutomationDriver& driver) {
    driver.frames(kSettleFrames);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (reef::TextureCache::instance().preloadsPending() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the decoder's turn
      driver.frames(1);
    }
    ASSERT_EQ(reef::TextureCache::instance().preloadsPending(), 0u) << "the preloads never finished";
  }

  // Our allocations while `frames` runs on the settled screen: none by the
  // engine's own frame work, and with `gameToo` none at all (the game's
  // code included).
  static void expectNone(AutomationDriver& driver, const char* what, const std::function<void()>& frames,
                         bool gameToo = false) {
    ASSERT_NO_FATAL_FAILURE(settle(driver));
    alloc_counter::start();
    frames();
    const size_t all = alloc_counter::stop();
    const size_t own = alloc_counter::ownAllocations(), engine = alloc_counter::engineAllocations();
    std::printf("%s: %zu allocations, %zu the GL driver's, %zu ours (%zu the engine's)\n", what, all,
                alloc_counter::driverAllocations(), own, engine);
    EXPECT_EQ(engine, 0u) << what << "; the engine's first call stacks:\n"
                          << alloc_counter::describeEngineStacks();
    if (gameToo) {
      EXPECT_EQ(own, 0u) << what << "; our first call stacks:\n" << alloc_counter::describeOwnStacks();
    } else if (own) {
      std::printf("%s", alloc_counter::summarizeOwnStacks().c_str());
    }
  }

  static void waitOut(AutomationDriver& driver, const char* what, bool gameToo = false) {
    expectNone(
        driver, what, [&] { driver.wait(5); }, gameToo);
  }

  static void reachTheTitleScreen(AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
  }

  // From the launch through the title screen's start button to the house hub.
  static void reachTheHub(AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheTitleScreen(driver));
    ASSERT_NO_FATAL_FAILURE(tapStart(driver));
    driver.wait(4);
    ASSERT_EQ(sceneId(), SCENE_SELECT);
  }

  // On from the hub through the spa's door and the loading screen into the
  // room, past its gift box's drop (the menu bar looks for a video every 5 s).
  static void reachTheSpaByItsDoor(AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheHub(driver));
    auto* hub = dynamic_cast<SelectForm*>(form(WINDOW_SELECT));
    ASSERT_NE(hub, nullptr);
    reef::ui::ImageView* door = hub->getDoor(ROOM_SPA);
    ASSERT_NE(door, nullptr);
    const reef::Size size = door->getContentSize();
    driver.tapAt(windowPointOf(door, {size.width / 2, size.height / 2}));
    driver.wait(SelectForm::kTurnDelay + LoadingForm::kRoomDelay + 0.5f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
    driver.wait(MenuControl::kBoxCheckInterval + 2);
  }

  // Straight into a room from the title screen, as the hub's door leads.
  static void reachRoom(AutomationDriver& driver, EGameRoom room) {
    ASSERT_NO_FATAL_FAILURE(reachTheTitleScreen(driver));
    Player& player = profile();
    player.customerId = ROLE_CUSTOMER_0;
    player.photoRoomOpen = true;
    player.currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.5f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
    driver.wait(MenuControl::kBoxCheckInterval + 2);
  }

  static GameForm* playForm() {
    auto* room = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene());
    return room ? room->getGameForm() : nullptr;
  }
};

TEST_F(SteadyFrameAllocationTest, TitleScreen) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheTitleScreen(driver));
    waitOut(driver, "title screen", true);
  });
}

TEST_F(SteadyFrameAllocationTest, Hub) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheHub(driver));
    waitOut(driver, "hub");
  });
}

// The foam up and the shower raining: the second pass of each tool over the
// hair (the first makes the foam and its pictures).
TEST_F(SteadyFrameAllocationTest, SpaRoomWithFoamAndShowerDragged) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachTheSpaByItsDoor(driver));
    waitOut(driver, "spa room");
    const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
    ASSERT_FALSE(foam.empty());
    const std::vector<Vec2> points = {blemishCentre(foam.front()), blemishCentre(foam.back())};
    useToolAt(driver, ITEM_TYPE_XIFAYE, points, 0.3f);
    expectNone(driver, "foam dragged", [&] { useToolAt(driver, ITEM_TYPE_XIFAYE, points, 0.3f); });
    useToolAt(driver, ITEM_TYPE_TOOL_1, points, 0.3f);
    expectNone(driver, "shower dragged", [&] { useToolAt(driver, ITEM_TYPE_TOOL_1, points, 0.3f); });
  });
}

// The foundation brush painting its board: the second stroke over the same
// strip (the first makes the board's mask).
TEST_F(SteadyFrameAllocationTest, MakeupRoomWhilePainting) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachRoom(driver, ROOM_MAKEUP));
    waitOut(driver, "makeup room");
    turnPage(driver, true);
    const std::vector<MonsterBase*> boards = blemishesOf(ITEM_TYPE_TOOL_22);
    ASSERT_FALSE(boards.empty());
    paintOver(driver, ITEM_TYPE_TOOL_22, {boards.front()}, 40, "", 0.3f);
    expectNone(driver, "painting",
               [&] { paintOver(driver, ITEM_TYPE_TOOL_22, {boards.front()}, 40, "", 0.3f); });
  });
}

// A swipe along the tool carousel turns it one tool; the second swipe counts.
TEST_F(SteadyFrameAllocationTest, DressRoomWithTheCarouselDragged) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachRoom(driver, ROOM_DRESS));
    waitOut(driver, "dress room");
    const auto swipe = [&] {
      driver.drag(toWindow({200, 80}), toWindow({440, 80}), 0.4f);
      driver.wait(1);
    };
    swipe();
    expectNone(driver, "carousel dragged", swipe);
  });
}

TEST_F(SteadyFrameAllocationTest, PhotoRoom) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachRoom(driver, ROOM_PHOTO));
    ASSERT_NE(form(WINDOW_CAMERA), nullptr);
    waitOut(driver, "photo room");
  });
}

// The spa room's result panel once its coins have counted in.
TEST_F(SteadyFrameAllocationTest, ResultPanel) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(reachRoom(driver, ROOM_SPA));
    GameForm* room = playForm();
    ASSERT_NE(room, nullptr);
    room->ShowJiesuanForm();
    driver.wait(4);
    waitOut(driver, "result panel");
  });
}

}  // namespace
}  // namespace scenario
