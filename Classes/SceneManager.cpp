#include "SceneManager.h"

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/SaveManage.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "LogoScene.h"
#include "SelectScene.h"
#include "Sound/SoundManage.h"
#include "base/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
  EntityMgr::destroyInstance();
  ConfigDataCenter::destroyInstance();
  SoundManage::destroyInstance();
  SaveManage::destroyInstance();
}

void SceneManager::onGameInit() {
  reef::FileUtils::instance().addSearchPath("res");
  if (m_currentSceneId == SCENE_LOGO) return;
  if (reef::Scene* scene = LogoScene::create()) {
    reef::Director::instance().runWithScene(scene);
    m_pCurrentScene = scene;
  }
  m_currentSceneId = SCENE_LOGO;
}

void SceneManager::onStatusChanged(ESceneID id) {
  if (id == m_currentSceneId) return;
  reef::Director& director = reef::Director::instance();
  reef::Scene* scene = nullptr;
  switch (id) {
    case SCENE_LOGO:
      scene = LogoScene::create();
      if (scene) director.runWithScene(scene);
      break;
    case SCENE_HOME:
      scene = HomeScene::create();
      break;
    case SCENE_SELECT:
      scene = SelectScene::create();
      break;
    case SCENE_GAME:
      scene = GameScene::create();
      break;
    default:
      break;
  }
  if (scene && id != SCENE_LOGO) director.replaceScene(scene);
  const bool known = id == SCENE_LOGO || id == SCENE_HOME || id == SCENE_SELECT || id == SCENE_GAME;
  // A failed creation keeps the running scene; the id is recorded all the same.
  if (known && scene) m_pCurrentScene = scene;
  m_currentSceneId = id;
}

void SceneManager::removeUnusedTextures() {
  reef::SpriteFrameCache::instance().removeUnusedSpriteFrames();
  reef::Director::instance().getScheduler().schedule(
      [](float) { reef::TextureCache::instance().removeUnusedTextures(); }, this, "SCHEDULE_CLEAR", 0.02f, 0, 0,
      false);
}
