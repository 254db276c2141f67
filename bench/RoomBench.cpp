// The spa room's frame: the room scene as the game builds it (background with
// its light beam and bubbles, the heroine with her tail skeleton, blinking and
// blemishes, sea creatures swimming, the menu bar), stepped and drawn as the
// platform runner does it, on a headless 640 x 960 surface. Counters: draw
// calls and quads of the last frame, and the nodes in the scene.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Entity/GameTypes.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/PersonLayer.h"
#include "GameRun.h"
#include "SceneManager.h"
#include "render/Renderer.h"

namespace {

int countNodes(reef::Node* node) {
  int count = 1;
  for (reef::Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

// The room scene of the spa, running, with every creature group on screen.
class SpaRoom {
 public:
  bool open(benchmark::State& state) {
    if (!world_.context()) {
      state.SkipWithError("no headless GL context");
      return false;
    }
    renderer_ = std::make_unique<reef::Renderer>();
    std::srand(1);
    bench::GameWorld::createPlayer(ROLE_CUSTOMER_0, ROOM_SPA);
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

  // One frame as the platform runner makes it, the buffer swap left out.
  void step() { world_.frame(*renderer_, false); }
  void update() { bench::GameWorld::update(); }

  void report(benchmark::State& state) const {
    state.counters["draw_calls"] = renderer_->drawCallsLastFrame();
    state.counters["nodes"] = countNodes(room_);
  }

 private:
  bench::GameWorld world_{"room"};
  std::unique_ptr<reef::Renderer> renderer_;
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
  for (auto _ : state) room.update();
  room.report(state);
}
BENCHMARK(BM_SpaRoomUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
