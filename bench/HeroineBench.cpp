// Costs of the heroine on headless Mesa: building her layer (layout, tail
// and hair skeletons, brushing node), and one frame of the makeup room with
// her bobbing and blinking, her tail and hair moving and three sea creatures
// swimming (updates, drawing and the draw calls per frame). The pictures and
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
#include "GUI/FormTable.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "Support/SupLayout.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"
#include "platform/EglHeadlessContext.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

reef::EglHeadlessContext* context() {
  static std::unique_ptr<reef::EglHeadlessContext> shared = reef::EglHeadlessContext::create(kWidth, kHeight);
  return shared.get();
}

// The asset tree, a throw-away settings file, a running scene and the profile.
class HeroineRoom {
 public:
  HeroineRoom() {
    const char* assets = std::getenv("LAGOONA_ASSETS");
    reef::FileUtils::instance().setResourceRoot(assets && *assets ? assets : "build/assets");
    reef::FileUtils::instance().setSearchPaths({"res"});
    const auto settings = std::filesystem::temp_directory_path() / "lagoona_heroine_bench.json";
    reef::SettingsStore::instance().open(settings.string());
    reef::Director& director = reef::Director::instance();
    director.setFrameSize({kWidth, kHeight});
    sup::SupLayout::SupLayoutInit();
    director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
    scene = reef::Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0);
    player = EntityMgr::instance()->createPlayer();
    player->customerId = ROLE_CUSTOMER_1;
    player->currentRoom = ROOM_MAKEUP;
    if (auto* background = reef::ui::ImageView::create("res/makeup/makeup_bg.png")) {
      background->setPosition(320, 480);
      scene->addChild(background, -1);
    }
  }
  ~HeroineRoom() {
    reef::Director::instance().reset();
    reef::AutoreleasePool::instance().drain();
    EntityMgr::destroyInstance();
    SaveManage::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::instance()->purgeAll();
  }

  PersonLayer* showHeroine() {
    auto* person = static_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(ROLE_CUSTOMER_1));
    if (person) scene->addChild(person, formOrder(WINDOW_PERSON));
    return person;
  }

  void frame(reef::Renderer& renderer) {
    reef::Director& director = reef::Director::instance();
    director.mainLoop(1.0f / 60);
    renderer.beginFrame(kWidth, kHeight, director.getProjection());
    scene->visit(renderer, reef::Mat4::identity(), 0);
    renderer.endFrame();
    context()->swapBuffers();
    director.endFrame();
  }

  reef::Scene* scene = nullptr;
  Player* player = nullptr;
};

void BM_HeroineLayerCreation(benchmark::State& state) {
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  HeroineRoom room;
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
  if (!context() || !context()->makeCurrent()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  reef::Renderer renderer;
  HeroineRoom room;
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
  for (auto _ : state) room.frame(renderer);
  state.counters["draw_calls"] = renderer.drawCallsLastFrame();
}
BENCHMARK(BM_HeroineRoomFrame)->Unit(benchmark::kMillisecond);

}  // namespace
