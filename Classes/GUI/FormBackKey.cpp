#include "GUI/FormBackKey.h"

#include <initializer_list>

#include "GUI/Form.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockTipForm.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

// Removes the first registered form of the list from the running scene; true
// when one of the ids was registered, even if that form lies elsewhere (then
// nothing is removed). A form already closing is left to finish: the press is
// spent on it, so that what it closes for (an answer, a purchase) still runs.
bool closeFirstRegistered(std::initializer_list<WINDOW_ID> ids) {
  for (WINDOW_ID id : ids) {
    Form* form = UIManager::instance()->findForm(id);
    if (!form) continue;
    if (form->isClosing()) return true;
    reef::Scene* scene = reef::Director::instance().getRunningScene();
    if (scene && form->getParent() == scene) form->removeFromParent(true);
    return true;
  }
  return false;
}

}  // namespace

FormBackKey& FormBackKey::shared() {
  static FormBackKey instance;
  return instance;
}

void FormBackKey::onBackKey(Form& form) {
  switch (SceneManager::instance()->getCurrentSceneId()) {
    case SCENE_LOGO:
    case SCENE_HOME:
      SupSDK::instance()->ExitGame();
      break;
    case SCENE_SELECT:
      if (closeFirstRegistered({WINDOW_DIALOG})) break;
      // The locked-door tip lies over the hub: back closes it as its OK does.
      if (auto* tip = dynamic_cast<UnlockTipForm*>(UIManager::instance()->findForm(WINDOW_UNLOCK_TIP))) {
        tip->close();
        break;
      }
      if (closeFirstRegistered({WINDOW_HOUSE})) break;
      if (closeFirstRegistered({WINDOW_PHOTO})) break;
      SceneManager::instance()->onStatusChanged(SCENE_HOME);
      break;
    case SCENE_GAME: {
      if (closeFirstRegistered({WINDOW_DIALOG, WINDOW_PHOTO, WINDOW_BUY_TIP, WINDOW_VIDEO, WINDOW_WELLDONE,
                                WINDOW_MAGAZINE})) {
        break;
      }
      AlertHandler handler;
      handler.target = &form;
      handler.member = static_cast<SEL_AlertMember>(&Form::onHomeBtnCallBack);
      showMessageBoxID("Item2", handler, MT_YESNO);
      break;
    }
    default:
      break;
  }
}

void FormBackKey::onLeaveAnswered(MBCLICK_TYPE answer) {
  if (answer == MBCLICK_YES) SceneManager::instance()->onStatusChanged(SCENE_HOME);
}

void FormBackKey::showPopAD() { SupSDK::instance()->showPopAD(); }
