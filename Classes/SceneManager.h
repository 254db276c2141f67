// The flow between the game's four scenes: logo, home, house hub and room.
// Every switch builds the new scene and makes it the running one at once.
#pragma once

#include "Support/SupSingleton.h"

namespace reef {
class Scene;
}

enum ESceneID { SCENE_NONE = 0, SCENE_LOGO = 1, SCENE_HOME = 2, SCENE_SELECT = 3, SCENE_GAME = 4 };

class SceneManager : public sup::Singleton<SceneManager, sup::SingletonBase> {
 public:
  SceneManager();
  ~SceneManager();

  void onGameInit();
  void onStatusChanged(ESceneID id);
  // Drops the sprite frames nothing holds now and the textures nothing holds
  // 0.02 s later (once, however many scenes go in that time).
  void removeUnusedTextures();

  ESceneID getCurrentSceneId() const { return m_currentSceneId; }
  reef::Scene* getCurrentScene() const { return m_pCurrentScene; }

 private:
  ESceneID m_currentSceneId = SCENE_NONE;
  reef::Scene* m_pCurrentScene = nullptr;
};
