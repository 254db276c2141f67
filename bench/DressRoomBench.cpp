// Costs of the girl's dress room on headless Mesa: making its play form
// (layout, five tools, page dots, sub-menu), and one frame of the room scene
// while the carousel turns (a turn every half second: five images sliding,
// the heroine framed again, the new tool's sub-menu built). The pictures and
// configuration come from the built asset tree: $LAGOONA_ASSETS or build/assets.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Entity/GameTypes.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GameRun.h"
#include "SceneManager.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace {

// The dress room scene as the hub's door opens it, on a throw-away settings file.
class DressRoom {
 public:
  DressRoom() {
    bench::GameWorld::createPlayer(ROLE_CUSTOMER_0, ROOM_DRESS);
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    for (int i = 0; i < 61; ++i) bench::GameWorld::update();  // past the entering ripple
  }

  static DressForm* form() { return dynamic_cast<DressForm*>(UIManager::instance()->findForm(WINDOW_DRESS)); }

  bench::GameWorld world{"dress"};
};

void BM_DressFormCreation(benchmark::State& state) {
  DressRoom room;
  if (!room.world.context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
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
  DressRoom room;
  if (!room.world.context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  DressForm* form = DressRoom::form();
  if (!form) {
    state.SkipWithError("no dress room: is the asset tree built?");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 31 == 0 && form->isTouchEnabled()) form->ScrollToLeftFunc();
    room.world.frame(renderer);
  }
  state.counters["draw_calls"] = renderer.drawCallsLastFrame();
}
BENCHMARK(BM_DressRoomFrameWhileTurning)->Unit(benchmark::kMillisecond);

}  // namespace
