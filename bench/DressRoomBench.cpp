// Costs of the girl's dress room on headless Mesa: making its play form
// (layout, five tools, page dots, sub-menu), and one frame of the room scene
// while the carousel turns (a turn every half second: five images sliding,
// the heroine framed again, the new tool's sub-menu built). The pictures and
// configuration come from the built asset tree: $LAGOONA_ASSETS or build/assets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "anim/LayoutNodeFactories.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"
#include "platform/EglHeadlessContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr float kFrame = 1.0f / 60;

reef::EglHeadlessContext* context() {
  static std::unique_ptr<reef::EglHeadlessContext> shared = reef::EglHeadlessContext::create(kWidth, kHeight);
  return shared.get();
}

// The dress room scene as the hub's door opens it, on a throw-away settings file.
class DressRoom {
 public:
  DressRoom() {
    reef::registerAnimLayoutFactories();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    reef::FileUtils::instance().setResourceRoot(assets && *assets ? assets : "build/assets");
    reef::FileUtils::instance().setSearchPaths({"res"});
    const auto settings = std::filesystem::temp_directory_path() / "lagoona_dress_bench.json";
    std::filesystem::remove(settings);
    reef::SettingsStore::instance().open(settings.string());
    reef::Director& director = reef::Director::instance();
    director.setFrameSize({kWidth, kHeight});
    sup::SupLayout::SupLayoutInit();
    director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
    Player* player = EntityMgr::instance()->createPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = ROOM_DRESS;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    director.mainLoop(kFrame);
    director.endFrame();
    for (int i = 0; i < 60; ++i) step();  // past the entering ripple
  }
  ~DressRoom() {
    reef::Director::instance().reset();
    reef::AutoreleasePool::instance().drain();
    SceneManager::destroyInstance();
    EntityMgr::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::instance()->purgeAll();
  }

  static DressForm* form() { return dynamic_cast<DressForm*>(UIManager::instance()->findForm(WINDOW_DRESS)); }

  void step() {
    reef::Director::instance().mainLoop(kFrame);
    reef::Director::instance().endFrame();
  }

  void frame(reef::Renderer& renderer) {
    reef::Director& director = reef::Director::instance();
    director.mainLoop(kFrame);
    renderer.beginFrame(kWidth, kHeight, director.getProjection());
    director.getRunningScene()->visit(renderer, reef::Mat4::identity(), 0);
    renderer.endFrame();
    context()->swapBuffers();
    director.endFrame();
  }
};

void BM_DressFormCreation(benchmark::State& state) {
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  DressRoom room;
  GameScene* scene = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene());
  if (!scene || !DressRoom::form()) {
    state.SkipWithError("no dress room: is the asset tree built?");
    return;
  }
  DressRoom::form()->removeFromParent();
  reef::AutoreleasePool::instance().drain();
  for (auto _ : state) {
    Form* form = UIFactory::instance()->showDressForm();
    if (!form) {
      state.SkipWithError("the dress form cannot be made");
      return;
    }
    scene->addChild(form);
    form->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
}
BENCHMARK(BM_DressFormCreation)->Unit(benchmark::kMillisecond);

void BM_DressRoomFrameWhileTurning(benchmark::State& state) {
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  DressRoom room;
  DressForm* form = DressRoom::form();
  if (!form) {
    state.SkipWithError("no dress room: is the asset tree built?");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 31 == 0 && form->isTouchEnabled()) form->ScrollToLeftFunc();
    room.frame(renderer);
  }
  state.counters["draw_calls"] = renderer.drawCallsLastFrame();
}
BENCHMARK(BM_DressRoomFrameWhileTurning)->Unit(benchmark::kMillisecond);

}  // namespace
