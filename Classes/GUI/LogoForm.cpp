#include "GUI/LogoForm.h"

#include "Entity/EntityMgr.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoScreen.h"
#include "GUI/UIFactory.h"
#include "SceneManager.h"
#include "render/TextureCache.h"

namespace {

constexpr const char* kGoHomeKey = "goHome";

}  // namespace

LogoForm::LogoForm() : Form(WINDOW_LOGO) {}

bool LogoForm::init() {
  if (!Form::init()) return false;
  m_pRoot = LogoScreen::build(this);
  // The only place the profile is made: everything after the logo reads it.
  EntityMgr::instance()->createPlayer();
  schedule([this](float dt) { goHome(dt); }, kGoHomeKey, kHomeDelay);
  // Decoded while the logo plays, so that the switch home does not stall.
  reef::TextureCache::instance().preloadAsync(HomeForm::pictureFiles());
  return true;
}

void LogoForm::goHome(float) {
  unschedule(kGoHomeKey);
  SceneManager::instance()->onStatusChanged(SCENE_HOME);
}

Form* UIFactory::showLogoForm() { return show<LogoForm>(WINDOW_LOGO); }
