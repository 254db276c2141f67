// The busiest pages of the spa and makeup rooms in the real game, headless on
// Mesa: one frame while the foundation is painted (the heroine, the tool bar
// and the finger's stroke), one painting touch alone (the stroke step into
// the board), and one frame of the spa's first page with the foam up and the
// shower raining. Counters: draw calls of the last frame.
//
//   build/release/bench/lagoona_bench --benchmark_filter=RoomMakeup\|RoomSpa
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/ToolBarForm.h"
#include "GUI/UIManager.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "automation/AutomationDriver.h"
#include "base/FileUtils.h"
#include "base/SettingsStore.h"
#include "platform/AppRunner.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace {

using reef::AutomationDriver;
using reef::Vec2;

std::string assetTree() {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  return assets && *assets ? assets : "build/assets";
}

// Runs the game into `room` and hands the driver to `body`.
void inRoom(EGameRoom room, const std::function<void(AutomationDriver&)>& body) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "lagoona_room_bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  reef::RunOptions options;
  options.headless = true;
  options.width = 640;
  options.height = 960;
  options.dataDir = data.string();
  options.seed = 1;
  options.assetsDir = assetTree();
  reef::AppRunner::prepareEnvironment(options, "/proc/self/exe");
  reef::SettingsStore::instance().open(reef::SettingsStore::defaultPath());
  reef::AppRunner runner(options);
  DesktopHost::install(options)->setQuitHandler([&runner] { runner.requestQuit(); });
  GameApp app;
  runner.run(app, [&](AutomationDriver& driver) {
    driver.wait(3.2f);
    Player* player = EntityMgr::instance()->getPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.0f);
    body(driver);
    return 0;
  });
  SceneManager::destroyInstance();
  SupSDK::destroyInstance();
}

ToolBarForm* roomForm() {
  for (WINDOW_ID id : {WINDOW_SPA, WINDOW_MAKEUP}) {
    if (auto* form = dynamic_cast<ToolBarForm*>(UIManager::instance()->findForm(id))) return form;
  }
  return nullptr;
}

Vec2 toWindow(Vec2 world) { return reef::Director::instance().designToWindow(world); }

Vec2 pictureCentre(const ItemBase* tool) {
  const reef::ui::ImageView* image = tool->getItemImage();
  return image->getParent()->convertToWorldSpace(image->getPosition());
}

void reportDrawCalls(benchmark::State& state) {
  if (reef::AppRunner* runner = reef::AppRunner::current()) {
    if (runner->renderer()) state.counters["draw_calls"] = runner->renderer()->drawCallsLastFrame();
  }
}

// Holds the foundation brush and sweeps it to and fro over the face.
template <typename Step>
void paintFoundation(benchmark::State& state, Step step) {
  inRoom(ROOM_MAKEUP, [&](AutomationDriver& driver) {
    ToolBarForm* form = roomForm();
    if (!form) {
      state.SkipWithError("no makeup room");
      return;
    }
    form->RightBtnCallBackFunc();  // page 1: foundation and blush
    driver.wait(0.5f);
    ItemBase* brush = form->getItem(ITEM_TYPE_TOOL_22);
    MonsterBase* face = brush && !brush->getMonsters().empty() ? brush->getMonsters().front() : nullptr;
    if (!face) {
      state.SkipWithError("no foundation board");
      return;
    }
    const Vec2 centre = face->getParent()->convertToWorldSpace(face->getPosition());
    driver.press(toWindow(pictureCentre(brush)));
    driver.frames(1);
    int i = 0;
    for (auto _ : state) {
      // 8 units a frame, back and forth across 160 units of the face.
      const int phase = i++ % 40;
      const float x = centre.x - 80 + 8.0f * static_cast<float>(phase < 20 ? phase : 40 - phase);
      step(driver, toWindow({x, centre.y + 44}));
    }
    reportDrawCalls(state);
    driver.release(toWindow(centre));
  });
}

void BM_RoomMakeupPaintingFrame(benchmark::State& state) {
  paintFoundation(state, [](AutomationDriver& driver, Vec2 point) {
    driver.move(point);
    driver.frames(1);
  });
}
BENCHMARK(BM_RoomMakeupPaintingFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RoomMakeupPaintingTouch(benchmark::State& state) {
  paintFoundation(state, [&state](AutomationDriver& driver, Vec2 point) {
    driver.move(point);
    state.PauseTiming();
    driver.frames(1);
    state.ResumeTiming();
  });
}
BENCHMARK(BM_RoomMakeupPaintingTouch)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RoomSpaFoamAndShowerFrame(benchmark::State& state) {
  inRoom(ROOM_SPA, [&](AutomationDriver& driver) {
    ToolBarForm* form = roomForm();
    ItemBase* shampoo = form ? form->getItem(ITEM_TYPE_XIFAYE) : nullptr;
    ItemBase* shower = form ? form->getItem(ITEM_TYPE_TOOL_1) : nullptr;
    if (!shampoo || !shower) {
      state.SkipWithError("no spa room");
      return;
    }
    // The foam up everywhere, then the shower held over the hair, raining.
    for (MonsterBase* foam : shampoo->getMonsters()) foam->onHitStart(shampoo, HIT_PROCESS_LATHER);
    driver.wait(1.1f);
    driver.press(toWindow(pictureCentre(shower)));
    driver.frames(1);
    driver.move(toWindow({330, 700}));
    driver.wait(1.0f);
    for (auto _ : state) driver.frames(1);
    reportDrawCalls(state);
    driver.release(toWindow({330, 700}));
  });
}
BENCHMARK(BM_RoomSpaFoamAndShowerFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
