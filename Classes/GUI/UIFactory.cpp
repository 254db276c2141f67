#include "GUI/UIFactory.h"

#include "GUI/Dialog.h"
#include "GUI/Form.h"
#include "GUI/LoadingForm.h"
#include "GUI/LogoForm.h"
#include "GUI/HomeForm.h"
#include "GUI/UIManager.h"
#include "Support/SupLayout.h"
#include "scene/Director.h"
#include "scene/Scene.h"

UIFactory::UIFactory() { sup::SupLayout::SupLayoutInit(); }

template <typename T, typename... Args>
Form* UIFactory::show(WINDOW_ID id, Args&&... args) {
  if (UIManager::instance()->findForm(id)) return nullptr;
  T* form = new T(std::forward<Args>(args)...);
  if (!form->init()) {
    form->release();
    return nullptr;
  }
  form->autorelease();
  return form;
}

Form* UIFactory::showLogoForm() { return show<LogoForm>(WINDOW_LOGO); }

Form* UIFactory::showHomeForm() { return show<HomeForm>(WINDOW_HOME); }

// The house hub's form comes with the rooms; until then the hub scene shows
// its ripple and music without it.
Form* UIFactory::showSelectForm() { return nullptr; }

Form* UIFactory::showLoadingForm() { return show<LoadingForm>(WINDOW_LOADING); }

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
  const AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
  Form* box = nullptr;
  if (arg.type != MT_OK) {
    box = new Dialog_YesNo(arg.text, handler);
  } else {
    box = new Dialog_OK(arg.text, handler);
  }
  if (!box->init()) {
    box->release();
    return nullptr;
  }
  box->autorelease();
  if (reef::Scene* scene = reef::Director::instance().getRunningScene()) scene->addChild(box, 200);
  return box;
}
