// The flow between the game's four scenes: logo, home, house hub and room.
// Every switch builds the new scene and makes it the running one at once,
// without a transition; a switch to the current id is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Support/SupSingleton.h"

namespace reef {
class Scene;
}

enum ESceneID : int32_t { SCENE_NONE = 0, SCENE_LOGO = 1, SCENE_HOME = 2, SCENE_SELECT = 3, SCENE_GAME = 4 };

class SceneManager : public sup::Singleton<SceneManager, sup::SingletonBase> {
  friend class sup::Singleton<SceneManager, sup::SingletonBase>;

 public:
  // Process end: takes the profile, the configuration, the sound manager and
  // the save wrapper with it.
  ~SceneManager() override;

  // Adds "res" to the search paths and starts the logo scene (once).
  void onGameInit();
  void onStatusChanged(ESceneID id);
  // Drops the sprite frames nothing holds now and the textures nothing holds
  // 0.02 s later (once, however many scenes go in that time), except the
  // pictures of the last preload: a screen still to come wants them.
  void removeUnusedTextures();
  // Decodes the pictures of the screen to come on the side
  // (TextureCache::preloadAsync) and keeps them through removals until the
  // next preload asks for others.
  void preloadPictures(std::vector<std::string> pictures);
  // Those of the preloaded pictures no longer wanted (the screen they were
  // decoded for turned out not to show them): the next removal may drop them.
  void releasePreloadedPictures(const std::vector<std::string>& pictures);

  ESceneID getCurrentSceneId() const { return m_currentSceneId; }
  // The scene built by the last successful switch (the engine owns it).
  reef::Scene* getCurrentScene() const { return m_pCurrentScene; }

 private:
  // Installs the game's back-key rule for every form.
  SceneManager();

  ESceneID m_currentSceneId = SCENE_NONE;
  reef::Scene* m_pCurrentScene = nullptr;
  std::vector<std::string> m_preloadedPictures;
};
