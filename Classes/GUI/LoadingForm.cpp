/*
 * Covers the change from the hub to a room. init() builds the shared logo screen, shows the fish
 * instead of the emblem, starts preloading the pictures of the profile's current room and
 * schedules updateComplete(). That call takes the form down and hands over to the game scene
 * through SceneManager.
 */
#include "GUI/LoadingForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameScene.h"
#include "GUI/LogoScreen.h"
#include "GUI/UIFactory.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "render/TextureCache.h"
#include "ui/Helper.h"

namespace {

constexpr const char* kCompleteKey = "updateComplete";

}  // namespace

std::vector<std::string> LoadingForm::pictureFiles() {
  std::vector<std::string> pictures;
  for (const char* file : {LogoScreen::kLayoutFile, LogoScreen::kFishAtlas, LogoScreen::kLoadingRowFile}) {
    for (std::string& picture : reef::TextureCache::picturesNamedIn(file))
      pictures.push_back(std::move(picture));
  }
  return pictures;
}

LoadingForm::LoadingForm() : Form(WINDOW_LOADING) {}

bool LoadingForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  setKeyboardEnabled(false);
  m_pRoot = LogoScreen::build(this);
  // The fish takes the emblem's place in the middle of the screen.
  if (reef::Node* person = reef::ui::seekNodeByName(m_pRoot, "Panel_person")) {
    person->setVisible(true);
    // Hidden only once the fish panel is found, so a layout without that panel keeps its emblem.
    if (reef::Node* emblem = reef::ui::seekNodeByName(m_pRoot, "Image_emblem")) emblem->setVisible(false);
  }
  const Player* profile = player();
  // Without a profile the spa stands in, so the preload below still has a room to name.
  const auto room = static_cast<EGameRoom>(profile ? profile->currentRoom : ROOM_SPA);
  SceneManager::instance()->preloadPictures(GameScene::pictureFiles(room));
  schedule([this](float dt) { updateComplete(dt); }, kCompleteKey, kRoomDelay);
  return true;
}

void LoadingForm::updateComplete(float) {
  // The form may go with its removal: nothing of it is used afterwards.
  removeFromParent(true);
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
}

Form* UIFactory::showLoadingForm() { return show<LoadingForm>(WINDOW_LOADING); }
