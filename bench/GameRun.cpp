#include "GameRun.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "GUI/HomeForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "Platform/SupSDK.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "base/SettingsStore.h"
#include "platform/AppRunner.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
#include "scene/Scheduler.h"
#include "ui/ImageView.h"

namespace bench {

namespace fs = std::filesystem;

bool playGame(int width, int height, const std::function<void(reef::AutomationDriver&)>& steps) {
  const fs::path data = fs::temp_directory_path() / ("lagoona-bench-" + std::to_string(::getpid()));
  fs::remove_all(data);
  reef::RunOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  options.dataDir = data.string();
  options.seed = 1;
  if (!std::getenv("LAGOONA_ASSETS")) options.assetsDir = LAGOONA_ASSETS_DIR;
  reef::AppRunner::prepareEnvironment(options, "/proc/self/exe");
  reef::SettingsStore::instance().open(reef::SettingsStore::defaultPath());
  int exitCode = 1;
  {
    reef::AppRunner runner(options);
    DesktopHost::install(options)->setQuitHandler([&runner] { runner.requestQuit(); });
    GameApp app;
    exitCode = runner.run(app, [&steps](reef::AutomationDriver& driver) {
      steps(driver);
      return 0;
    });
  }
  SceneManager::destroyInstance();
  SupSDK::destroyInstance();
  fs::remove_all(data);
  return exitCode == 0;
}

ESceneID sceneId() { return SceneManager::instance()->getCurrentSceneId(); }

bool startButtonPoint(reef::Vec2& point) {
  auto* home = dynamic_cast<HomeForm*>(UIManager::instance()->findForm(WINDOW_HOME));
  if (!home || !home->getStartOutline() || !home->getStartAnimation()) return false;
  const reef::Polygon* outline = home->getStartOutline();
  reef::Vec2 centre;
  for (const reef::Vec2& vertex : outline->vertices) centre = centre + vertex;
  centre = centre * (1.0f / static_cast<float>(outline->vertices.size()));
  point = reef::Director::instance().designToWindow(home->getStartAnimation()->convertToWorldSpace(centre));
  return true;
}

bool doorPoint(int room, reef::Vec2& point) {
  auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  reef::ui::ImageView* door = hub ? hub->getDoor(room) : nullptr;
  if (!door || !door->isVisible()) return false;
  const reef::Size size = door->getContentSize();
  point =
      reef::Director::instance().designToWindow(door->convertToWorldSpace({size.width / 2, size.height / 2}));
  return true;
}

void switchSceneInNextFrame(ESceneID scene) {
  static const char target = 0;
  reef::Director::instance().getScheduler().scheduleOnce(
      [scene](float) { SceneManager::instance()->onStatusChanged(scene); }, &target, "bench.switchScene", 0);
}

double timedFrame(reef::AutomationDriver& driver, bool paced) {
  const auto start = std::chrono::steady_clock::now();
  driver.frames(1);
  if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  return reef::FrameStats::instance().lastFrame().cpuMs();
}

void measureFrames(benchmark::State& state, reef::AutomationDriver& driver) {
  const auto threadCpuSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  double cpu = 0;
  for (auto _ : state) {
    const double start = threadCpuSeconds();
    driver.frames(1);
    cpu += threadCpuSeconds() - start;
  }
  const reef::Renderer* renderer = reef::Renderer::current();
  state.counters["cpu_ms_per_frame"] = cpu * 1000 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer ? renderer->drawCallsLastFrame() : -1;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
  return values[index];
}

}  // namespace bench
