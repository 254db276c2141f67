/*
 * Creates the game's windows, each at most once at a time through show, which refuses an id that
 * is already open, constructs the form and passes it to initialised. That runs init and compares
 * the back-key listener with the form table. A caller gets an autoreleased form without a parent
 * and must add it to the scene or another node at once, or null if it is open already or failed to
 * start. Message boxes differ: they skip the check for an open window and are added to the running
 * scene here.
 */
#include "GUI/UIFactory.h"

#include "GUI/BuyTipForm.h"
#include "GUI/CongratulationForm.h"
#include "GUI/Dialog_OK.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/Form.h"
#include "GUI/FormTable.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/Game/DressBoyForm.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/LiZiForm.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/HomeForm.h"
#include "GUI/HouseForm.h"
#include "GUI/LoadingForm.h"
#include "GUI/LogoForm.h"
#include "GUI/MagazineForm.h"
#include "GUI/PhotoForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockTipForm.h"
#include "GUI/VideoForm.h"
#include "GUI/WellDoneForm.h"
#include "Support/SupLayout.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

// Initialises a freshly constructed form: autoreleased on success, released
// (which unregisters it) on failure. A form whose key listener disagrees with
// its row of the form table would make one back press act twice or never.
Form* initialised(Form* form, bool answersBackKey) {
  if (!form->init()) {
    // The form has no other owner yet, so this release destroys it.
    form->release();
    return nullptr;
  }
  // A mismatch is only logged; the form is still returned and shown.
  if (form->isKeyboardEnabled() != answersBackKey) {
    REEF_LOG_ERROR("%s: the back-key listener is %s after init, the form table says otherwise",
                   formEntry(form->getWindowId()).className, form->isKeyboardEnabled() ? "on" : "off");
  }
  form->autorelease();
  return form;
}

}  // namespace

// The layout support is set up together with the factory, and so before any form is built through
// it.
UIFactory::UIFactory() { sup::SupLayout::SupLayoutInit(); }

// The id and the class must belong together: the id decides whether the window counts as open and
// which table row is checked, the class what is built.
template <typename T, typename... Args>
Form* UIFactory::show(WINDOW_ID id, Args&&... args) {
  // Must come before the constructor, since constructing a form already registers it and the
  // search would then find the new one.
  if (UIManager::instance()->findForm(id)) return nullptr;
  return initialised(new T(std::forward<Args>(args)...), formEntry(id).answersBackKey);
}

Form* UIFactory::showLogoForm() { return show<LogoForm>(WINDOW_LOGO); }

Form* UIFactory::showHomeForm() { return show<HomeForm>(WINDOW_HOME); }

Form* UIFactory::showSelectForm() { return show<SelectForm>(WINDOW_SELECT); }

Form* UIFactory::showLoadingForm() { return show<LoadingForm>(WINDOW_LOADING); }

Form* UIFactory::showHouseForm() { return show<HouseForm>(WINDOW_HOUSE); }

Form* UIFactory::showBuyTipForm(int price, int subMenuId) {
  return show<BuyTipForm>(WINDOW_BUY_TIP, price, subMenuId);
}

Form* UIFactory::showUnlockTipForm(int mode) { return show<UnlockTipForm>(WINDOW_UNLOCK_TIP, mode); }

Form* UIFactory::showCongratulationForm(int subMenuId) {
  return show<CongratulationForm>(WINDOW_CONGRATULATION, subMenuId);
}

// Each of these forms comes with its room or popup; until then
// the room scene shows what it has.
Form* UIFactory::showSpaForm() { return nullptr; }

Form* UIFactory::showMakeupForm() { return nullptr; }

Form* UIFactory::showDressForm() { return show<DressForm>(WINDOW_DRESS); }

Form* UIFactory::showDressBoyForm() { return show<DressBoyForm>(WINDOW_DRESS_BOY); }

Form* UIFactory::showCameraForm() { return show<CameraForm>(WINDOW_CAMERA); }

Form* UIFactory::showPersonForm(EGameRole role) { return show<PersonLayer>(WINDOW_PERSON, role); }

Form* UIFactory::showPersonBoyForm(EGameRole role) { return show<PersonboyLayer>(WINDOW_PERSON_BOY, role); }

Form* UIFactory::showBackgroundForm(EGameRoom room) { return show<BgForm>(WINDOW_BACKGROUND, room); }

Form* UIFactory::showLiziForm() { return show<LiZiForm>(WINDOW_LIZI); }

Form* UIFactory::showWellDoneForm() { return show<WellDoneForm>(WINDOW_WELLDONE); }

Form* UIFactory::showVideoForm(int mode, int parameter) {
  return show<VideoForm>(WINDOW_VIDEO, mode, parameter);
}

Form* UIFactory::showPhotoForm(Form* backgroundForm, Form* heroineForm) {
  return show<PhotoForm>(WINDOW_PHOTO, backgroundForm, heroineForm);
}

Form* UIFactory::showMagazineForm(Form* backgroundForm, Form* heroineForm, bool withBoy) {
  return show<MagazineForm>(WINDOW_MAGAZINE, backgroundForm, heroineForm, withBoy);
}

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (!scene) {
    REEF_LOG_ERROR("message box: no running scene to show \"%s\" in", arg.text.c_str());
    return nullptr;
  }
  // The handler is optional: a null pointer becomes an empty handler, so both dialogs are built
  // the same way.
  const AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
  // Any type other than MT_OK gets the yes/no dialog. The flag is the expected back-key setting:
  // on for yes/no, off for the plain OK box.
  Form* box = arg.type != MT_OK ? initialised(new Dialog_YesNo(arg.text, handler), true)
                                : initialised(new Dialog_OK(arg.text, handler), false);
  if (box) scene->addChild(box, formOrder(WINDOW_DIALOG));
  return box;
}
