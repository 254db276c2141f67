#include "GUI/LoadingForm.h"

#include "GUI/LogoScreen.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "ui/Helper.h"

namespace {

constexpr const char* kCompleteKey = "updateComplete";

}  // namespace

LoadingForm::LoadingForm() : Form(WINDOW_LOADING) {}

bool LoadingForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  setKeyboardEnabled(false);
  m_pRoot = LogoScreen::build(this);
  // The fish takes the emblem's place in the middle of the screen.
  if (reef::Node* person = reef::ui::seekNodeByName(m_pRoot, "Panel_person")) {
    person->setVisible(true);
    if (reef::Node* emblem = reef::ui::seekNodeByName(m_pRoot, "Image_emblem")) emblem->setVisible(false);
  }
  schedule([this](float dt) { updateComplete(dt); }, kCompleteKey, kRoomDelay);
  return true;
}

void LoadingForm::updateComplete(float) {
  // The form may go with its removal: nothing of it is used afterwards.
  removeFromParent(true);
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
}
