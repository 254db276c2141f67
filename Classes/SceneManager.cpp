/*
 * Switches the running scene by id and decides which cached pictures outlive a switch. A switch
 * gets its scene from the scene makers, hands it to the director and records the pointer and the
 * id. Clean-up has two steps: sprite frames go at once, textures in a scheduled task that reads
 * m_preloadedPictures only when it fires. A preload or release made before then therefore still
 * counts.
 */
#include "SceneManager.h"

#include <algorithm>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/SaveManage.h"
#include "GUI/Form.h"
#include "GUI/FormBackKey.h"
#include "SceneMakers.h"
#include "Sound/SoundManage.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace {

constexpr const char* kClearKey = "SCHEDULE_CLEAR";
// Where the asset pipeline packs the pictures (docs/assets/atlas.md).
constexpr const char* kPictureMap = "res/atlas/pictures.atlas";
constexpr float kClearDelay = 0.02f;

}  // namespace

SceneManager::SceneManager() { Form::setHost(&FormBackKey::shared()); }

SceneManager::~SceneManager() {
  Form::setHost(nullptr);
  EntityMgr::destroyInstance();
  ConfigDataCenter::destroyInstance();
  SoundManage::destroyInstance();
  SaveManage::destroyInstance();
  // The pending texture task captures this and reads m_preloadedPictures, so it must not outlive
  // the manager.
  reef::Director::instance().getScheduler().unscheduleAllForTarget(this);
}

void SceneManager::onGameInit() {
  reef::FileUtils::instance().addSearchPath("res");
  reef::TextureCache::instance().loadPictureMap(kPictureMap);
  if (m_currentSceneId == SCENE_LOGO) return;
  reef::Scene* scene = scene_makers::makeLogoScene();
  if (scene) {
    reef::Director::instance().runWithScene(scene);
    m_pCurrentScene = scene;
  }
  // Set even when no logo scene was made, so a repeated call returns early instead of trying
  // again.
  m_currentSceneId = SCENE_LOGO;
}

void SceneManager::onStatusChanged(ESceneID id) {
  if (id == m_currentSceneId) return;
  reef::Director& director = reef::Director::instance();
  reef::Scene* scene = nullptr;
  switch (id) {
    case SCENE_LOGO:
      scene = scene_makers::makeLogoScene();
      if (scene) director.runWithScene(scene);
      break;
    case SCENE_HOME:
      scene = scene_makers::makeHomeScene();
      if (scene) director.replaceScene(scene);
      break;
    case SCENE_SELECT:
      scene = scene_makers::makeHubScene();
      if (scene) director.replaceScene(scene);
      break;
    case SCENE_GAME:
      scene = scene_makers::makeRoomScene();
      if (scene) director.replaceScene(scene);
      break;
    default:
      REEF_LOG_ERROR("SceneManager: unknown scene id %d; scene %d stays", id, m_currentSceneId);
      break;
  }
  // A failed creation keeps the running scene; the id is recorded all the same.
  if (scene) m_pCurrentScene = scene;
  m_currentSceneId = id;
}

void SceneManager::removeUnusedTextures() {
  reef::SpriteFrameCache::instance().removeUnusedSpriteFrames();
  // Target and key are the same on every call, which lets calls close together share one task.
  reef::Director::instance().getScheduler().schedule(
      [this](float) {
        reef::TextureCache& cache = reef::TextureCache::instance();
        // These references keep the preloaded pictures in use during the purge below and are
        // dropped when the task ends. Names the cache does not hold are skipped.
        std::vector<reef::RefPtr<reef::Texture2D>> kept;
        for (const std::string& picture : m_preloadedPictures) {
          if (reef::Texture2D* texture = cache.getTextureForKey(picture)) kept.emplace_back(texture);
        }
        cache.removeUnusedTextures();
      },
      this, kClearKey, kClearDelay, 0, 0, false);
}

void SceneManager::releasePreloadedPictures(const std::vector<std::string>& pictures) {
  std::erase_if(m_preloadedPictures, [&](const std::string& kept) {
    return std::find(pictures.begin(), pictures.end(), kept) != pictures.end();
  });
}

void SceneManager::preloadPictures(std::vector<std::string> pictures) {
  reef::TextureCache::instance().preloadAsync(pictures);
  // Moved only after the preload call has read the list. The new list replaces the old one, so
  // earlier pictures lose their protection.
  m_preloadedPictures = std::move(pictures);
}
