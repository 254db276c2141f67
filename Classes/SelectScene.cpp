#include "SelectScene.h"

#include "GUI/Form.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "SceneMakers.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "render/NodeGrid.h"
#include "render/Ripple3D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace {

constexpr float kRippleDuration = 1.0f;
constexpr float kRippleRadius = 800;
constexpr unsigned kRippleWaves = 3;
constexpr float kRippleAmplitude = 30;

}  // namespace

std::vector<std::string> SelectScene::pictureFiles() {
  std::vector<std::string> pictures;
  for (const char* file :
       {"house.csb", "selecthouse.csb", "res/house/Ani_changehouseTip.csb", "res/house/lianzi.atlas",
        "res/house/effect_huanfangjian_star.plist", MenuControl::kLayoutFile}) {
    for (std::string& picture : reef::TextureCache::picturesNamedIn(file))
      pictures.push_back(std::move(picture));
  }
  // The doors' other faces, which the hub's code sets.
  for (const std::string& picture : SelectForm::doorPictures()) pictures.push_back(picture);
  return pictures;
}

SelectScene* SelectScene::create() {
  auto* scene = new SelectScene();
  return reef::autoreleasedIfInitialized(scene, scene->init());
}

SelectScene::SelectScene() {
  SoundManage::instance()->stopMusic();
  SoundManage::instance()->playMusic(SoundMapping::SOUND_MUSIC_GAME);
}

SelectScene::~SelectScene() { SceneManager::instance()->removeUnusedTextures(); }

bool SelectScene::init() {
  if (!reef::Scene::init()) return false;
  m_pGrid = reef::NodeGrid::create();
  if (!m_pGrid) return true;
  addChild(m_pGrid, 0);
  const reef::Size window = reef::Director::instance().getWinSize();
  m_pGrid->runRipple(reef::Ripple3D::create(kRippleDuration, {50, 50},
                                            {window.width * 0.5f, window.height * 0.5f}, kRippleRadius,
                                            kRippleWaves, kRippleAmplitude));
  m_pSelectForm = UIFactory::instance()->showSelectForm();
  // Without the hub's form the grid still goes once the ripple is over.
  reef::Node* waveHolder = m_pGrid;
  if (m_pSelectForm) {
    m_pGrid->addChild(m_pSelectForm);
    waveHolder = m_pSelectForm;
  }
  waveHolder->runAction(reef::Sequence::create(reef::DelayTime::create(kRippleDuration),
                                               reef::CallFunc::create([this] { AfterWaveActionToDo(); })));
  if (!m_pSelectForm) listenForBackWithoutTheHub();
  return true;
}

// Without the hub's form no form hears the back key; the scene itself still
// leads back to the title screen, so the child is never stuck here. A form
// shown on top (the loading screen, a box) has its own say.
void SelectScene::listenForBackWithoutTheHub() {
  auto* listener = reef::EventListenerKeyboard::create();
  listener->onKeyReleased = [this](reef::KeyCode key, reef::Event* event) {
    if (key != reef::KeyCode::Back) return;
    for (reef::Node* child : getChildren()) {
      if (dynamic_cast<Form*>(child)) return;
    }
    if (event) event->stopPropagation();
    SceneManager::instance()->onStatusChanged(SCENE_HOME);
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void SelectScene::AfterWaveActionToDo() {
  if (m_pGrid) m_pGrid->setGrid(nullptr);
}

reef::Scene* scene_makers::makeHubScene() { return SelectScene::create(); }
