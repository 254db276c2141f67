/*
 * Runs the game for benchmarks in two ways. playGame starts the whole application through the
 * platform runner and hands its driver to a script, while GameWorld sets up the engine singletons
 * by hand and lets the benchmark step frames itself. The helpers in between look up the current
 * form or scene at each call, turn node positions into window pixels, or queue work for the
 * scheduler. Nearly all state sits in process-wide singletons, so both ways take them down at the
 * end to give the next benchmark a fresh start.
 */
#include "GameRun.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/HomeForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "anim/LayoutNodeFactories.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"
#include "platform/AppRunner.h"
#include "platform/EglHeadlessContext.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "ui/ImageView.h"

namespace bench {

namespace fs = std::filesystem;

bool playGame(int width, int height, const std::function<void(reef::AutomationDriver&)>& steps) {
  // The process id keeps benchmark processes running side by side apart; the folder is emptied
  // first in case an earlier process with the same id left one behind.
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
    // The inner scope ends the app, then the runner, before the singletons below are destroyed.
    reef::AppRunner runner(options);
    DesktopHost::install(options)->setQuitHandler([&runner] { runner.requestQuit(); });
    GameApp app;
    // The script reports 0 even when `steps` returns early, so a caller that needs to know how far
    // it got must record that itself, as a flag set at the end of its steps.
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

void enterTheHub(reef::AutomationDriver& driver) {
  driver.wait(3.2f);
  driver.tap("Panel_start");
  driver.wait(3);
}

bool startButtonPoint(reef::Vec2& point) {
  auto* home = dynamic_cast<HomeForm*>(UIManager::instance()->findForm(WINDOW_HOME));
  if (!home || !home->getStartOutline() || !home->getStartAnimation()) return false;
  const reef::Polygon* outline = home->getStartOutline();
  reef::Vec2 centre;
  for (const reef::Vec2& vertex : outline->vertices) centre = centre + vertex;
  // The mean of the vertices, in the animation node's own space: corners (0,0), (100,0), (100,40),
  // (0,40) sum to (200,80), and a quarter of that is (50,20).
  centre = centre * (1.0f / static_cast<float>(outline->vertices.size()));
  point = reef::Director::instance().designToWindow(home->getStartAnimation()->convertToWorldSpace(centre));
  return true;
}

// A missing hub, a missing door and a hidden door all give false and leave `point` untouched.
bool doorPoint(int room, reef::Vec2& point) {
  auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  reef::ui::ImageView* door = hub ? hub->getDoor(room) : nullptr;
  if (!door || !door->isVisible()) return false;
  const reef::Size size = door->getContentSize();
  point =
      reef::Director::instance().designToWindow(door->convertToWorldSpace({size.width / 2, size.height / 2}));
  return true;
}

bool showRoomResult() {
  auto* room = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene());
  if (!room || !room->getGameForm()) return false;
  // Only the address matters: it is the scheduler's key for this callback, and being static it
  // stays valid after the function returns.
  static const char target = 0;
  // The callback looks the scene and form up again instead of capturing them, because either may
  // be gone by the time it runs.
  reef::Director::instance().getScheduler().scheduleOnce(
      [](float) {
        if (auto* scene = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene())) {
          if (GameForm* form = scene->getGameForm()) form->ShowJiesuanForm();
        }
      },
      &target, "bench.showResult", 0);
  return true;
}

// The scene id is captured by value, since the callback runs after this call has returned.
void switchSceneInNextFrame(ESceneID scene) {
  static const char target = 0;
  reef::Director::instance().getScheduler().scheduleOnce(
      [scene](float) { SceneManager::instance()->onStatusChanged(scene); }, &target, "bench.switchScene", 0);
}

double timedFrame(reef::AutomationDriver& driver, bool paced) {
  const auto start = std::chrono::steady_clock::now();
  driver.frames(1);
  // The deadline counts from this frame's own start: a 5 ms frame sleeps about 11.7 ms, a 20 ms
  // one not at all, and the lost time is not made up later. The sleep falls outside the figure
  // returned.
  if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  return reef::FrameStats::instance().lastFrame().cpuMs();
}

void measureFrames(benchmark::State& state, reef::AutomationDriver& driver) {
  // This clock advances only while the calling thread runs, so blocking and the work of other
  // threads are left out.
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
  // Read after the loop, when the iteration count is final; -1 marks that no renderer is current.
  const reef::Renderer* renderer = reef::Renderer::current();
  state.counters["cpu_ms_per_frame"] = cpu * 1000 / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer ? renderer->drawCallsLastFrame() : -1;
}

// Takes a copy because it sorts. The nearest rank is chosen without interpolation: for 300 values,
// 0.95 gives 0.95 * 299 + 0.5 = 284.55, hence index 284. An empty list gives 0, and `fraction`
// must not be negative.
double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
  return values[index];
}

GameWorld::GameWorld(const std::string& name)
    : context_(reef::EglHeadlessContext::create(kWidth, kHeight)),
      settings_((fs::temp_directory_path() / ("lagoona_" + name + "_bench.json")).string()) {
  // A context that cannot be made current is dropped, so callers need only test context() for
  // null; the rest of the setup goes on regardless.
  if (context_ && !context_->makeCurrent()) context_.reset();
  reef::registerAnimLayoutFactories();
  const char* assets = std::getenv("LAGOONA_ASSETS");
  reef::FileUtils::instance().setResourceRoot(assets && *assets ? assets : LAGOONA_ASSETS_DIR);
  reef::FileUtils::instance().setSearchPaths({"res"});
  // Removed before the store opens, so values left by an aborted run are not loaded.
  fs::remove(settings_);
  reef::SettingsStore::instance().open(settings_);
  reef::Director& director = reef::Director::instance();
  director.setFrameSize({kWidth, kHeight});
  sup::SupLayout::SupLayoutInit();
  director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
}

// Scenes go first and the pool is drained, so that nodes are released before the singletons and
// caches they may use. context_ is a member and outlives this body, so the textures are freed
// while the GL context still exists.
GameWorld::~GameWorld() {
  reef::Director::instance().reset();
  reef::AutoreleasePool::instance().drain();
  // The scene manager takes the profile, the configuration and the sound manager with it.
  SceneManager::destroyInstance();
  EntityMgr::destroyInstance();
  ConfigDataCenter::destroyInstance();
  SoundManage::destroyInstance();
  SaveManage::destroyInstance();
  JsonReader::instance()->purgeAll();
  reef::SpriteFrameCache::instance().removeAllSpriteFrames();
  reef::TextureCache::instance().removeAllTextures();
  fs::remove(settings_);
}

Player* GameWorld::createPlayer(int customer, int room) {
  Player* player = EntityMgr::instance()->createPlayer();
  player->customerId = customer;
  player->currentRoom = room;
  return player;
}

void GameWorld::update() {
  // The step is fixed whatever the real time taken: 60 calls advance the game by one second.
  reef::Director::instance().mainLoop(kFrame);
  reef::Director::instance().endFrame();
}

void GameWorld::frame(reef::Renderer& renderer, bool swap) {
  reef::Director& director = reef::Director::instance();
  director.mainLoop(kFrame);
  renderer.beginFrame(kWidth, kHeight, director.getProjection());
  // The running scene is fetched after mainLoop, which may have switched it.
  if (reef::Scene* scene = director.getRunningScene()) scene->visit(renderer, reef::Mat4::identity(), 0);
  renderer.endFrame();
  if (swap && context_) context_->swapBuffers();
  director.endFrame();
}

}  // namespace bench
