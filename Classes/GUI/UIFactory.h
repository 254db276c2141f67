// Creates forms under their window ids: a show operation refuses to create a
// second form while one of its id lives, and returns none when the form
// cannot be initialised. The caller adds the returned form to a parent in the
// same frame (or it is destroyed at the end of the frame).
//
// The factory knows no concrete form: each show operation is defined next to
// its form (BuyTipForm.cpp defines showBuyTipForm, MessageBox.cpp
// showMessgeBox), so the framework builds without the screens it serves.
#pragma once

#include <utility>

#include "Entity/GameTypes.h"
#include "GUI/MessageBoxTypes.h"
#include "GUI/WindowId.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class Form;

class UIFactory : public sup::Singleton<UIFactory, reef::Ref> {
  friend class sup::Singleton<UIFactory, reef::Ref>;

 public:
  Form* showLogoForm();
  Form* showHomeForm();
  Form* showSelectForm();
  Form* showLoadingForm();
  // The room scene's forms. A room form, a character or a popup whose class
  // is not in this build yet gives none; the callers cope.
  Form* showSpaForm();
  Form* showMakeupForm();
  Form* showDressForm();
  Form* showDressBoyForm();
  Form* showCameraForm();
  Form* showPersonForm(EGameRole role);
  Form* showPersonBoyForm(EGameRole role);
  Form* showBackgroundForm(EGameRoom room);
  Form* showLiziForm();
  // The house hub's popups.
  Form* showHouseForm();
  Form* showUnlockTipForm(int mode);
  Form* showWellDoneForm();
  // Popups of the rooms' unlock flow and of the result panel.
  Form* showBuyTipForm(int price, int subMenuId);
  // Mode 0 unlocks sub-menu entry `parameter` by video, 3 opens a gift chest
  // by video, any other mode asks for a rating.
  Form* showVideoForm(int mode, int parameter);
  Form* showCongratulationForm(int subMenuId);
  // The photo of a room (or of the hub, without a heroine form) and the
  // photo room's magazine cover; both go into the running scene.
  Form* showPhotoForm(Form* backgroundForm, Form* heroineForm);
  Form* showMagazineForm(Form* backgroundForm, Form* heroineForm, bool withBoy);
  // A Dialog_YesNo for a non-zero type, else a Dialog_OK, added to the
  // running scene at z-order 200; shown even when another box is open.
  Form* showMessgeBox(MessageBoxArg& arg);

 private:
  // The layout scales are ready for any form, even one made before launch.
  UIFactory();

  // A form of type T under `id`; none while a form of that id lives.
  template <typename T, typename... Args>
  Form* show(WINDOW_ID id, Args&&... args) {
    if (isOpen(id)) return nullptr;
    return initialised(new T(std::forward<Args>(args)...), answersBackKey(id));
  }

  static bool isOpen(WINDOW_ID id);
  static bool answersBackKey(WINDOW_ID id);
  // Initialises a freshly constructed form: autoreleased on success, released
  // (which unregisters it) on failure. A form whose key listener disagrees
  // with its row of the form table would make one back press act twice or
  // never; that is logged.
  static Form* initialised(Form* form, bool answersBackKey);
};
