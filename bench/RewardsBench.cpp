// Frame cost of the rewards on screen: the house hub counting a 45-gold
// lucky-draw prize in (30 coins flying into the menu bar's counter, the
// +N count, the blocking mask), in the real game, headless on Mesa. Figures:
// the main thread's CPU time per frame and the draw calls of the last frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/UILuckyForm.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "automation/AutomationDriver.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/ValueObjects.h"
#include "platform/AppRunner.h"
#include "render/Renderer.h"

namespace {

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Frames of the 3.5 s it takes the hub to count a gold prize in.
void HubGoldPrizeFrame(benchmark::State& state) {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  if (!assets) {
    state.SkipWithError("LAGOONA_ASSETS names the built asset tree");
    return;
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "lagoona_rewards_bench";
  std::filesystem::remove_all(data);
  reef::RunOptions options;
  options.headless = true;
  options.width = 640;
  options.height = 960;
  options.dataDir = data.string();
  options.seed = 1;
  options.assetsDir = assets;
  reef::AppRunner::prepareEnvironment(options, "/proc/self/exe");
  reef::SettingsStore::instance().open(reef::SettingsStore::defaultPath());
  reef::AppRunner runner(options);
  DesktopHost::install(options)->setQuitHandler([&runner] { runner.requestQuit(); });
  GameApp app;
  runner.run(app, [&state](reef::AutomationDriver& driver) {
    driver.wait(3.2f);
    driver.tap("Panel_start");
    driver.wait(3);  // past the ripple
    // As the lucky draw does: the prize saved at the tap, announced 9 s later.
    EntityMgr::instance()->getPlayer()->earnGold(45);
    reef::NotificationCenter::instance().post(UILuckyForm::kNotifyGoldWon, reef::TextObject::create("45"));
    double cpu = 0;
    for (auto _ : state) {
      const double start = threadCpuSeconds();
      driver.frames(1);
      cpu += threadCpuSeconds() - start;
    }
    const reef::Renderer* renderer = reef::Renderer::current();
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer ? renderer->drawCallsLastFrame() : -1;
    return 0;
  });
  SceneManager::destroyInstance();
  SupSDK::destroyInstance();
  std::filesystem::remove_all(data);
}
BENCHMARK(HubGoldPrizeFrame)->Iterations(210)->Unit(benchmark::kMillisecond);

}  // namespace
