// Every screen switch of a round through the rooms at the real-time pace:
// launch, logo, title screen, hub, and for each room its door, the loading
// screen, the room, its result panel and the way back. For each switch it
// prints the slowest of its frames (the frame that switched and the two
// after it), wall time including the buffer swap, and the main-thread
// decodes in them. LAGOONA_BENCH_RUNS sets the number of runs (3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/GameTypes.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/LoadingForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GUI/WindowId.h"
#include "GameRun.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace {

constexpr int kFramesOfASwitch = 3;
constexpr auto kFrame = std::chrono::microseconds(16667);

struct SwitchFigures {
  double slowestMs = 0;
  uint64_t decodes = 0;
};

class Round {
 public:
  explicit Round(reef::AutomationDriver& driver) : driver_(driver) {}

  // One frame at the real-time pace; its wall time, the swap included.
  double frame() {
    const auto start = std::chrono::steady_clock::now();
    driver_.frames(1);
    const auto end = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(start + kFrame);
    return std::chrono::duration<double, std::milli>(end - start).count();
  }
  void wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
  }
  // Frames until the scene is `wanted`; the switch's frames are noted under `name`.
  bool until(ESceneID wanted, float seconds, const std::string& name) {
    const reef::TextureCache& cache = reef::TextureCache::instance();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const uint64_t decodes = cache.mainThreadDecodes();
      double slowest = frame();
      if (bench::sceneId() != wanted) continue;
      for (int after = 1; after < kFramesOfASwitch; ++after) slowest = std::max(slowest, frame());
      note(name, slowest, cache.mainThreadDecodes() - decodes);
      return true;
    }
    return false;
  }
  // Frames until the form shows (a screen over the scene, no switch); its frames noted.
  bool untilForm(WINDOW_ID form, float seconds, const std::string& name) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const uint64_t decodes = reef::TextureCache::instance().mainThreadDecodes();
      double slowest = frame();
      if (!UIManager::instance()->findForm(form)) continue;
      for (int after = 1; after < kFramesOfASwitch; ++after) slowest = std::max(slowest, frame());
      note(name, slowest, reef::TextureCache::instance().mainThreadDecodes() - decodes);
      return true;
    }
    return false;
  }
  // The frames after an action that opens a form (no scene switch).
  void noteFrames(const std::string& name) {
    const uint64_t decodes = reef::TextureCache::instance().mainThreadDecodes();
    double slowest = 0;
    for (int i = 0; i < kFramesOfASwitch; ++i) slowest = std::max(slowest, frame());
    note(name, slowest, reef::TextureCache::instance().mainThreadDecodes() - decodes);
  }
  void tapAt(reef::Vec2 point) {
    driver_.press(point);
    frame();
    driver_.release(point);
  }
  void tap(const std::string& name) {
    driver_.tap(name);  // a press and a release in one frame
  }
  const std::vector<std::pair<std::string, SwitchFigures>>& switches() const { return switches_; }

 private:
  void note(const std::string& name, double ms, uint64_t decodes) {
    switches_.push_back({name, {ms, decodes}});
  }

  reef::AutomationDriver& driver_;
  std::vector<std::pair<std::string, SwitchFigures>> switches_;
};

void waitForPreloads(Round& round) {
  for (int i = 0; i < 60 * 30 && reef::TextureCache::instance().preloadsPending(); ++i) round.frame();
}

// False when a step did not lead where it should.
bool playRound(reef::AutomationDriver& driver, Round& round) {
  if (!round.until(SCENE_HOME, 6, "logo to title screen")) return false;
  round.wait(1);
  waitForPreloads(round);
  Player* player = EntityMgr::instance()->getPlayer();
  player->makeupRoomOpen = player->photoRoomOpen = true;
  reef::Vec2 point;
  if (!bench::startButtonPoint(point)) return false;
  round.tapAt(point);
  if (!round.until(SCENE_SELECT, 6, "title screen to hub")) return false;
  round.wait(4);
  static const char* const kNames[] = {"spa", "makeup", "dress", "photo"};
  for (const int room : {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}) {
    const std::string name = kNames[room];
    player->customerId = ROLE_CUSTOMER_0;
    waitForPreloads(round);
    auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
    if (hub && hub->getMissionLayer() && hub->getMissionLayer()->isVisible()) {
      round.tap("Panel_geceng");
      round.wait(2.5f);
    }
    if (!bench::doorPoint(room, point)) return false;
    round.tapAt(point);
    if (!round.untilForm(WINDOW_LOADING, SelectForm::kTurnDelay + 1, "hub to loading screen (" + name + ")"))
      return false;
    if (!round.until(SCENE_GAME, LoadingForm::kRoomDelay + 1, "loading screen to " + name)) return false;
    round.wait(3);
    if (!bench::showRoomResult()) return false;
    round.noteFrames(name + " to its result panel");
    round.wait(3);
    waitForPreloads(round);
    round.tap("Button_house");
    if (!round.until(SCENE_SELECT, 5, name + "'s result to hub")) return false;
    round.wait(3);
  }
  (void)driver;
  return true;
}

void SwitchFrames(benchmark::State& state) {
  const char* runsText = std::getenv("LAGOONA_BENCH_RUNS");
  const int runs = runsText ? std::max(1, std::atoi(runsText)) : 3;
  for (auto _ : state) {
    std::map<std::string, std::vector<SwitchFigures>> byName;
    std::vector<std::string> order;
    for (int run = 0; run < runs; ++run) {
      bool completed = false;
      bench::playGame(bench::GameWorld::kWidth, bench::GameWorld::kHeight,
                      [&](reef::AutomationDriver& driver) {
                        Round round(driver);
                        completed = playRound(driver, round);
                        for (const auto& [name, figures] : round.switches()) {
                          if (!byName.count(name)) order.push_back(name);
                          byName[name].push_back(figures);
                        }
                      });
      if (!completed) {
        state.SkipWithError("the round did not complete");
        return;
      }
    }
    double worst = 0;
    uint64_t decodes = 0;
    for (const std::string& name : order) {
      std::printf("%-36s slowest frame ms:", name.c_str());
      for (const SwitchFigures& figures : byName[name]) {
        std::printf(" %6.2f", figures.slowestMs);
        worst = std::max(worst, figures.slowestMs);
        decodes += figures.decodes;
      }
      std::printf("   main-thread decodes:");
      for (const SwitchFigures& figures : byName[name])
        std::printf(" %llu", static_cast<unsigned long long>(figures.decodes));
      std::printf("\n");
    }
    state.counters["slowestSwitchFrameMs"] = worst;
    state.counters["mainThreadDecodesInSwitches"] = static_cast<double>(decodes);
  }
}
BENCHMARK(SwitchFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
