// The spa room's frame: the room scene as the game builds it (background with
// its light beam and bubbles, the heroine with her tail skeleton, blinking and
// blemishes, sea creatures swimming, the menu bar), stepped and drawn as the
// platform runner does it, on a headless 640 x 960 surface. Counters: draw
// calls and quads of the last frame, and the nodes in the scene.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/PersonLayer.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "anim/LayoutNodeFactories.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"
#include "platform/EglHeadlessContext.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

int countNodes(reef::Node* node) {
  int count = 1;
  for (reef::Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

// The room scene of the spa, running, with every creature group on screen.
class SpaRoom {
 public:
  bool open(benchmark::State& state) {
    context_ = reef::EglHeadlessContext::create(640, 960);
    if (!context_ || !context_->makeCurrent()) {
      state.SkipWithError("no headless GL context");
      return false;
    }
    renderer_ = std::make_unique<reef::Renderer>();
    reef::registerAnimLayoutFactories();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    reef::FileUtils& files = reef::FileUtils::instance();
    files.setResourceRoot(assets && *assets ? assets : "build/assets");
    files.setSearchPaths({"res"});
    settings_ = (std::filesystem::temp_directory_path() / "lagoona_room_bench.json").string();
    std::filesystem::remove(settings_);
    reef::SettingsStore::instance().open(settings_);
    reef::Director& director = reef::Director::instance();
    director.setFrameSize({640, 960});
    sup::SupLayout::SupLayoutInit();
    director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
    std::srand(1);
    Player* player = EntityMgr::instance()->createPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = ROOM_SPA;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    room_ = dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
    if (!room_) {
      state.SkipWithError("no room scene (are the assets built?)");
      return false;
    }
    // Past the entering ripple; then the creatures come (each group draws until one swims).
    for (int i = 0; i < 60; ++i) step();
    if (PersonLayer* heroine = room_->getPersonLayer()) {
      for (int draw = 0; draw < 20; ++draw) heroine->showFishAni();
    }
    for (int i = 0; i < 60; ++i) step();
    return true;
  }

  ~SpaRoom() {
    reef::Director::instance().reset();
    reef::AutoreleasePool::instance().drain();
    SceneManager::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    JsonReader::instance()->purgeAll();
    renderer_.reset();
    reef::SpriteFrameCache::instance().removeAllSpriteFrames();
    reef::TextureCache::instance().removeAllTextures();
    if (!settings_.empty()) std::filesystem::remove(settings_);
  }

  // One frame as the platform runner makes it.
  void step() {
    reef::Director& director = reef::Director::instance();
    director.mainLoop(kFrame);
    draw();
    director.endFrame();
  }
  void update() { reef::Director::instance().mainLoop(kFrame); }
  void draw() {
    renderer_->beginFrame(640, 960, reef::Director::instance().getProjection());
    if (reef::Scene* scene = reef::Director::instance().getRunningScene()) {
      scene->visit(*renderer_, reef::Mat4::identity(), 0);
    }
    renderer_->endFrame();
  }

  void report(benchmark::State& state) const {
    state.counters["draw_calls"] = renderer_->drawCallsLastFrame();
    state.counters["nodes"] = countNodes(room_);
  }

 private:
  std::unique_ptr<reef::EglHeadlessContext> context_;
  std::unique_ptr<reef::Renderer> renderer_;
  std::string settings_;
  GameScene* room_ = nullptr;
};

// A whole frame: scheduler, actions, skeletons and particles, then drawing.
void BM_SpaRoomFrame(benchmark::State& state) {
  SpaRoom room;
  if (!room.open(state)) return;
  for (auto _ : state) room.step();
  room.report(state);
}
BENCHMARK(BM_SpaRoomFrame)->Unit(benchmark::kMicrosecond);

// The same frame waited for until the software renderer (llvmpipe) has drawn
// it: what a phone's GPU does is here done by the CPU, so this is an upper
// bound, not the game's cost.
void BM_SpaRoomFrameDrawn(benchmark::State& state) {
  SpaRoom room;
  if (!room.open(state)) return;
  for (auto _ : state) {
    room.step();
    glFinish();
  }
  room.report(state);
}
BENCHMARK(BM_SpaRoomFrameDrawn)->Unit(benchmark::kMicrosecond);

// The update half alone: what the game and the engine do before drawing.
void BM_SpaRoomUpdate(benchmark::State& state) {
  SpaRoom room;
  if (!room.open(state)) return;
  for (auto _ : state) {
    room.update();
    reef::Director::instance().endFrame();
  }
  room.report(state);
}
BENCHMARK(BM_SpaRoomUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
