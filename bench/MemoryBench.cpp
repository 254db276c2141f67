// Memory over long play: 20 round trips from the hub through the spa's door
// and the loading screen into the room, its result panel and back, in one
// process; then each room once, entered as the loading screen enters it
// (its pictures preloaded first).
// After each trip it prints the resident set, the heap in use and the free
// heap the allocator keeps (mallinfo2), and the textures held against those
// the frame draws from; at the end the peak resident set and the floor: the
// same process showing an empty scene, its caches emptied.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Entity/EntityMgr.h"
#include "Entity/GameTypes.h"
#include "Entity/Player.h"
#include "GUI/Game/GameScene.h"
#include "GUI/LoadingForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GameRun.h"
#include "SceneManager.h"
#include "SelectScene.h"
#include "platform/AppRunner.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
#include "scene/Scene.h"

namespace {

const int kTrips = std::getenv("LAGOONA_BENCH_TRIPS") ? std::atoi(std::getenv("LAGOONA_BENCH_TRIPS")) : 20;
constexpr double kMB = 1024.0 * 1024.0;
const EGameRoom kRooms[] = {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO};

// A customer's request in the hub is ended by a tap, as a child does.
void endMissionDialog(reef::AutomationDriver& driver) {
  auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  if (!hub || !hub->getMissionLayer() || !hub->getMissionLayer()->isVisible()) return;
  driver.tap("Panel_geceng");
  driver.wait(2.5f);
}

void waitForPreloads(reef::AutomationDriver& driver) {
  for (int frame = 0; frame < 60 * 30 && reef::TextureCache::instance().preloadsPending(); ++frame)
    driver.frames(1);
}

double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMB;
}

double peakResidentMB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The bytes of the distinct textures one frame draws from; with
// LAGOONA_BENCH_TEXTURES set, the cached ones it does not draw from are listed.
double shownTextureMB(reef::AutomationDriver& driver, int* drawCalls) {
  reef::AppRunner* runner = reef::AppRunner::current();
  reef::Renderer* renderer = runner ? runner->renderer() : nullptr;
  if (!renderer) return 0;
  std::vector<reef::Renderer::BatchRecord> records;
  renderer->setBatchRecorder(&records);
  driver.frames(1);
  renderer->setBatchRecorder(nullptr);
  *drawCalls = static_cast<int>(records.size());
  if (std::getenv("LAGOONA_BENCH_BATCHES")) {
    for (const auto& record : records) {
      const size_t res = record.texture.rfind("/res/");
      std::printf("    %s%-40s %s %5u triangles\n", record.targetDepth > 0 ? "[target] " : "",
                  record.texture.empty() ? "(render target or none)"
                                         : record.texture.c_str() + (res == std::string::npos ? 0 : res + 1),
                  record.defaultProgram ? "default" : "shader ", record.triangles);
    }
  }
  std::set<std::string> seen;
  double bytes = 0;
  for (const auto& record : records) {
    if (record.texture.empty() || !seen.insert(record.texture).second) continue;
    bytes += 4.0 * record.textureWidth * record.textureHeight;
  }
  if (std::getenv("LAGOONA_BENCH_TEXTURES")) {
    for (const auto& held : reef::TextureCache::instance().held()) {
      if (!seen.count(held.key))
        std::printf("  held, not drawn: %-60s %.1f MB\n",
                    held.key.c_str() + std::max<int>(0, static_cast<int>(held.key.size()) - 60),
                    held.bytes / kMB);
    }
  }
  return bytes / kMB;
}

struct Sample {
  double rss, heapInUse, heapKept, texturesHeld, texturesShown;
  int drawCalls;
  double cpuMs, threadCpuMs;  // medians of update, visit and render over half a second
};

// The medians of half a second of frames: wall time of update, visit and
// render, and the main thread's own CPU clock over them.
void frameCosts(reef::AutomationDriver& driver, Sample& s) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < 30; ++i) {
    driver.frames(1);
    wall.push_back(reef::FrameStats::instance().lastFrame().cpuMs());
    cpu.push_back(reef::FrameStats::instance().lastFrame().threadCpuMs);
  }
  s.cpuMs = bench::percentile(wall, 0.5);
  s.threadCpuMs = bench::percentile(cpu, 0.5);
}

Sample sample(reef::AutomationDriver& driver) {
  const struct mallinfo2 heap = mallinfo2();
  Sample s{};
  frameCosts(driver, s);
  s.texturesShown = shownTextureMB(driver, &s.drawCalls);
  s.rss = residentMB();
  s.heapInUse = static_cast<double>(heap.uordblks + heap.hblkhd) / kMB;
  s.heapKept = static_cast<double>(heap.fordblks) / kMB;
  s.texturesHeld = static_cast<double>(reef::Texture2D::liveBytes()) / kMB;
  if (std::getenv("LAGOONA_BENCH_BIG")) std::printf("  %s\n", alloc_counter::bigBlockReport().c_str());
  return s;
}

const char* const kRoomNames[] = {"spa", "makeup", "dress", "photo"};

void printScreen(const char* name, const Sample& s) {
  std::printf(
      "%-16s RSS %.1f MB, textures held %.1f MB, drawn from %.1f MB (%.2fx), %d draw calls, frame %.3f ms "
      "(main-thread CPU clock %.3f ms)\n",
      name, s.rss, s.texturesHeld, s.texturesShown,
      s.texturesShown > 0 ? s.texturesHeld / s.texturesShown : 0, s.drawCalls, s.cpuMs, s.threadCpuMs);
}

void RoundTrips(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<Sample> trips;
    Sample inRoom{}, floor{};
    double worstRoomRatio = 0;
    if (std::getenv("LAGOONA_BENCH_BIG")) alloc_counter::startBigBlockCensus();
    bench::playGame(bench::GameWorld::kWidth, bench::GameWorld::kHeight, [&](reef::AutomationDriver& driver) {
      driver.wait(3.2f);
      const Sample title = sample(driver);
      printScreen("title screen", title);
      Player* player = EntityMgr::instance()->getPlayer();
      player->makeupRoomOpen = player->photoRoomOpen = true;  // every door open
      driver.tap("Panel_start");
      driver.wait(3);
      if (bench::sceneId() != SCENE_SELECT) return;
      driver.wait(2);
      for (int trip = 0; trip < kTrips; ++trip) {
        // Through the room's door and the loading screen, as a child goes.
        const EGameRoom room = ROOM_SPA;
        player->customerId = ROLE_CUSTOMER_0;
        // A show in the hub (a customer arriving, a house) can take the first tap.
        for (int attempt = 0; attempt < 3 && bench::sceneId() != SCENE_GAME; ++attempt) {
          endMissionDialog(driver);
          reef::Vec2 door;
          for (int frame = 0; frame < 60 * 10 && !bench::doorPoint(room, door); ++frame) driver.frames(1);
          if (!bench::doorPoint(room, door)) break;
          driver.tapAt(door);
          driver.wait(SelectForm::kTurnDelay + LoadingForm::kRoomDelay + 1);
        }
        if (bench::sceneId() != SCENE_GAME) {
          // Something over the hub keeps the door from the finger: in as the loading screen goes in.
          std::printf("trip %d: the door did not lead into room %d; entered as the loading screen does\n",
                      trip + 1, room);
          player->currentRoom = room;
          SceneManager::instance()->preloadPictures(GameScene::pictureFiles(room));
          waitForPreloads(driver);
          bench::switchSceneInNextFrame(SCENE_GAME);
          driver.wait(3);
          if (bench::sceneId() != SCENE_GAME) return;
        }
        inRoom = sample(driver);
        if (inRoom.texturesShown > 0)
          worstRoomRatio = std::max(worstRoomRatio, inRoom.texturesHeld / inRoom.texturesShown);
        std::printf(
            "trip %2d room %d: RSS %.1f MB, heap in use %.1f MB, textures held %.1f MB, shown %.1f MB\n",
            trip + 1, room, inRoom.rss, inRoom.heapInUse, inRoom.texturesHeld, inRoom.texturesShown);
        bench::showRoomResult();
        driver.wait(3);
        bench::switchSceneInNextFrame(SCENE_SELECT);
        driver.wait(3);
        if (bench::sceneId() != SCENE_SELECT) return;
        trips.push_back(sample(driver));
        const Sample& s = trips.back();
        std::printf(
            "trip %2d back in the hub: RSS %.1f MB, heap in use %.1f MB, free heap kept %.1f MB, textures "
            "%.1f MB, preloads pending %zu\n",
            trip + 1, s.rss, s.heapInUse, s.heapKept, s.texturesHeld,
            reef::TextureCache::instance().preloadsPending());
        std::fflush(stdout);
      }
      for (const EGameRoom room : kRooms) {
        player->customerId = ROLE_CUSTOMER_0;
        player->currentRoom = room;
        SceneManager::instance()->preloadPictures(GameScene::pictureFiles(room));
        waitForPreloads(driver);
        bench::switchSceneInNextFrame(SCENE_GAME);
        driver.wait(3);
        if (bench::sceneId() != SCENE_GAME) return;
        const Sample s = sample(driver);
        if (s.texturesShown > 0) worstRoomRatio = std::max(worstRoomRatio, s.texturesHeld / s.texturesShown);
        printScreen(kRoomNames[room], s);
        bench::showRoomResult();
        driver.wait(3);
        const Sample result = sample(driver);
        printScreen((std::string(kRoomNames[room]) + "'s result").c_str(), result);
        SceneManager::instance()->preloadPictures(SelectScene::pictureFiles());
        waitForPreloads(driver);
        bench::switchSceneInNextFrame(SCENE_SELECT);
        driver.wait(3);
        const Sample hub = sample(driver);
        printScreen("hub", hub);
      }
      // The floor: an empty scene, nothing cached.
      reef::Director::instance().replaceScene(reef::Scene::create());
      driver.frames(10);
      reef::SpriteFrameCache::instance().removeUnusedSpriteFrames();
      reef::TextureCache::instance().removeUnusedTextures();
      malloc_trim(0);
      driver.frames(10);
      floor = sample(driver);
      if (const char* copy = std::getenv("LAGOONA_BENCH_SMAPS")) {
        std::ofstream(copy) << std::ifstream("/proc/self/smaps").rdbuf();  // where the floor lives
      }
      std::printf("floor: RSS %.1f MB, heap in use %.1f MB, free heap kept %.1f MB, textures %.1f MB\n",
                  floor.rss, floor.heapInUse, floor.heapKept, floor.texturesHeld);
    });
    if (trips.size() != kTrips) {
      state.SkipWithError("the round trips did not complete");
      return;
    }
    state.counters["rssTrip1MB"] = trips[0].rss;
    state.counters["rssTrip2MB"] = trips[1].rss;
    state.counters["rssTrip20MB"] = trips.back().rss;
    state.counters["peakRssMB"] = peakResidentMB();
    state.counters["heapInUseTrip1MB"] = trips[0].heapInUse;
    state.counters["heapInUseTrip20MB"] = trips.back().heapInUse;
    state.counters["heapKeptTrip20MB"] = trips.back().heapKept;
    state.counters["floorRssMB"] = floor.rss;
    state.counters["floorHeapInUseMB"] = floor.heapInUse;
    state.counters["worstRoomTexturesHeldOverShown"] = worstRoomRatio;
  }
}
BENCHMARK(RoundTrips)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
