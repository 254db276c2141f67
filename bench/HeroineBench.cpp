// Costs of the heroine on headless Mesa: building her layer (layout, tail
// and hair skeletons, brushing node), and one frame of the makeup room with
// her bobbing and blinking, her tail and hair moving and three sea creatures
// swimming (updates, drawing and the draw calls per frame). The pictures and
// configuration come from the built asset tree: $LAGOONA_ASSETS or build/assets.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Entity/GameTypes.h"
#include "GUI/FormTable.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GameRun.h"
#include "anim/SkeletonAnimation.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace {

// A running scene with the makeup room's background and the profile.
class HeroineRoom {
 public:
  HeroineRoom() {
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    reef::Director::instance().mainLoop(0);
    player = bench::GameWorld::createPlayer(ROLE_CUSTOMER_1, ROOM_MAKEUP);
    if (auto* background = reef::ui::ImageView::create("res/makeup/makeup_bg.png")) {
      background->setPosition(320, 480);
      scene->addChild(background, -1);
    }
  }

  PersonLayer* showHeroine() {
    auto* person = static_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(ROLE_CUSTOMER_1));
    if (person) scene->addChild(person, formOrder(WINDOW_PERSON));
    return person;
  }

  bench::GameWorld world{"heroine"};
  reef::Scene* scene = nullptr;
  Player* player = nullptr;
};

void BM_HeroineLayerCreation(benchmark::State& state) {
  HeroineRoom room;
  if (!room.world.context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  for (auto _ : state) {
    PersonLayer* person = room.showHeroine();
    if (!person) {
      state.SkipWithError("no heroine: is the asset tree built?");
      return;
    }
    person->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
}
BENCHMARK(BM_HeroineLayerCreation)->Unit(benchmark::kMillisecond);

void BM_HeroineRoomFrame(benchmark::State& state) {
  HeroineRoom room;
  if (!room.world.context()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  PersonLayer* person = room.showHeroine();
  if (!person) {
    state.SkipWithError("no heroine: is the asset tree built?");
    return;
  }
  person->setPersonPosition({330, 200}, 1.1f);
  person->PlayPersonAniAndBlink(true);
  // A round with one creature of each group; they are held on screen.
  for (unsigned seed = 1; seed < 500; ++seed) {
    person->hideFishAnimation();
    std::srand(seed);
    person->showFishAni();
    if (person->getCreature(SeaCreature::Yu01) && person->getCreature(SeaCreature::Crab) &&
        person->getCreature(SeaCreature::Jellyfish))
      break;
  }
  for (SeaCreature creature : {SeaCreature::Yu01, SeaCreature::Crab, SeaCreature::Jellyfish})
    if (auto* node = person->getCreature(creature)) node->stopAllActions();
  reef::AutoreleasePool::instance().drain();
  for (auto _ : state) room.world.frame(renderer);
  state.counters["draw_calls"] = renderer.drawCallsLastFrame();
}
BENCHMARK(BM_HeroineRoomFrame)->Unit(benchmark::kMillisecond);

}  // namespace
