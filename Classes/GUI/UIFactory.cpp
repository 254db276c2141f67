#include "GUI/UIFactory.h"

#include "GUI/Dialog_OK.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/Form.h"
#include "GUI/HomeForm.h"
#include "GUI/LoadingForm.h"
#include "GUI/LogoForm.h"
#include "GUI/UIManager.h"
#include "Support/SupLayout.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr int kMessageBoxZOrder = 200;

// Initialises a freshly constructed form: autoreleased on success, released
// (which unregisters it) on failure.
Form* initialised(Form* form) {
  if (!form->init()) {
    form->release();
    return nullptr;
  }
  form->autorelease();
  return form;
}

}  // namespace

UIFactory::UIFactory() { sup::SupLayout::SupLayoutInit(); }

template <typename T, typename... Args>
Form* UIFactory::show(WINDOW_ID id, Args&&... args) {
  if (UIManager::instance()->findForm(id)) return nullptr;
  return initialised(new T(std::forward<Args>(args)...));
}

Form* UIFactory::showLogoForm() { return show<LogoForm>(WINDOW_LOGO); }

Form* UIFactory::showHomeForm() { return show<HomeForm>(WINDOW_HOME); }

// The house hub's form comes with the rooms; until then the hub scene shows
// its ripple and music without it.
Form* UIFactory::showSelectForm() { return nullptr; }

Form* UIFactory::showLoadingForm() { return show<LoadingForm>(WINDOW_LOADING); }

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (!scene) {
    REEF_LOG_ERROR("message box: no running scene to show \"%s\" in", arg.text.c_str());
    return nullptr;
  }
  const AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
  Form* box = arg.type != MT_OK ? initialised(new Dialog_YesNo(arg.text, handler))
                                : initialised(new Dialog_OK(arg.text, handler));
  if (box) scene->addChild(box, kMessageBoxZOrder);
  return box;
}
