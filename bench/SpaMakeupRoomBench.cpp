// The busiest pages of the spa and makeup rooms in the real game, headless on
// Mesa: one frame while the foundation is painted (the heroine, the tool bar
// and the finger's stroke), one painting touch alone (the stroke step into
// the board), and one frame of the spa's first page with the foam up and the
// shower raining. Counters: draw calls of the last frame.
//
//   build/release/bench/lagoona_bench --benchmark_filter=RoomMakeup\|RoomSpa
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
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

reef::Renderer* runnerRenderer() {
  reef::AppRunner* runner = reef::AppRunner::current();
  return runner ? runner->renderer() : nullptr;
}

// With LAGOONA_BENCH_BATCHES set, one more frame is drawn and each of its draw
// calls is printed: what it drew with and how many triangles, to show what
// breaks batching.
void printBatchesOfOneFrame(AutomationDriver& driver, const char* what) {
  reef::Renderer* renderer = runnerRenderer();
  if (!renderer || !std::getenv("LAGOONA_BENCH_BATCHES")) return;
  std::vector<reef::Renderer::BatchRecord> records;
  renderer->setBatchRecorder(&records);
  driver.frames(1);
  renderer->setBatchRecorder(nullptr);
  std::fprintf(stderr, "%s: %zu draw calls\n", what, records.size());
  for (const auto& record : records) {
    const std::string& path = record.texture;
    const size_t res = path.rfind("/res/");
    std::fprintf(
        stderr, "  %s%-44s %4dx%-4d %s blend %04x/%04x %5u triangles\n",
        record.targetDepth > 0 ? "[target] " : "",
        path.empty() ? "(render target or none)" : path.c_str() + (res == std::string::npos ? 0 : res + 1),
        record.textureWidth, record.textureHeight, record.defaultProgram ? "default" : "shader ",
        record.blend.src, record.blend.dst, record.triangles);
  }
}

void reportDrawCalls(benchmark::State& state) {
  if (reef::Renderer* renderer = runnerRenderer())
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
}

// The frame's own figures (FrameStats), summed over the timed frames: the
// engine's update, visit and flush on the main thread, the buffer swap left
// out; reported per frame.
struct FrameCost {
  double update = 0, visit = 0, render = 0;
  int frames = 0;
  uint64_t uploadsAtStart = 0, textureBytes = 0;
  // After each timed frame; the first one starts the count of uploads.
  void add() {
    if (frames == 0) uploadsAtStart = reef::Texture2D::uploads();
    const reef::FrameFigures& last = reef::FrameStats::instance().lastFrame();
    update += last.updateMs, visit += last.visitMs, render += last.renderMs;
    textureBytes = std::max(textureBytes, reef::Texture2D::liveBytes());
    ++frames;
  }
  void report(benchmark::State& state) const {
    if (frames == 0) return;
    state.counters["update_ms"] = update / frames;
    state.counters["visit_ms"] = visit / frames;
    state.counters["render_ms"] = render / frames;
    state.counters["frame_cpu_ms"] = (update + visit + render) / frames;
    // Uploads after the first timed frame.
    state.counters["texture_uploads"] = static_cast<double>(reef::Texture2D::uploads() - uploadsAtStart);
    state.counters["texture_mb"] = static_cast<double>(textureBytes) / (1024.0 * 1024.0);
  }
};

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
    printBatchesOfOneFrame(driver, "makeup page 1, painting");
    driver.release(toWindow(centre));
  });
}

void BM_RoomMakeupPaintingFrame(benchmark::State& state) {
  FrameCost cost;
  paintFoundation(state, [&cost](AutomationDriver& driver, Vec2 point) {
    driver.move(point);
    driver.frames(1);
    cost.add();
  });
  cost.report(state);
}
BENCHMARK(BM_RoomMakeupPaintingFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RoomMakeupPaintingTouch(benchmark::State& state) {
  uint64_t uploads = 0;
  paintFoundation(state, [&state, &uploads](AutomationDriver& driver, Vec2 point) {
    const uint64_t before = reef::Texture2D::uploads();
    driver.move(point);
    uploads += reef::Texture2D::uploads() - before;
    state.PauseTiming();
    driver.frames(1);
    state.ResumeTiming();
  });
  state.counters["texture_uploads"] = static_cast<double>(uploads);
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
    FrameCost cost;
    for (auto _ : state) {
      driver.frames(1);
      cost.add();
    }
    cost.report(state);
    reportDrawCalls(state);
    printBatchesOfOneFrame(driver, "spa page 0, foam and shower");
    driver.release(toWindow({330, 700}));
  });
}
BENCHMARK(BM_RoomSpaFoamAndShowerFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// Draw calls of one idle frame on every page of both rooms (no tool in hand),
// to find the busiest page of each. With LAGOONA_BENCH_SHOTS=DIR each page is
// also saved as DIR/<room>_page<n>.png, to compare pictures before and after a
// change of the asset pipeline.
void BM_RoomPagesDrawCalls(benchmark::State& state) {
  const char* shots = std::getenv("LAGOONA_BENCH_SHOTS");
  for (auto _ : state) {
    for (EGameRoom room : {ROOM_SPA, ROOM_MAKEUP}) {
      inRoom(room, [&](AutomationDriver& driver) {
        ToolBarForm* form = roomForm();
        if (!form) return;
        const std::string name = room == ROOM_SPA ? "spa" : "makeup";
        for (int page = 0; page < form->getPageCount(); ++page) {
          if (page > 0) form->RightBtnCallBackFunc();
          driver.wait(0.6f);
          if (reef::Renderer* renderer = runnerRenderer())
            state.counters[name + "_page" + std::to_string(page)] = renderer->drawCallsLastFrame();
          printBatchesOfOneFrame(driver, (name + " page " + std::to_string(page)).c_str());
          if (shots && *shots)
            driver.screenshot(std::string(shots) + "/" + name + "_page" + std::to_string(page) + ".png");
        }
      });
    }
  }
}
BENCHMARK(BM_RoomPagesDrawCalls)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
