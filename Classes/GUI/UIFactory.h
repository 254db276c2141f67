// Creates forms under their window ids: a show operation refuses to create a
// second form while one of its id lives, and returns none when the form
// cannot be initialised. The caller adds the returned form to a parent in the
// same frame.
#pragma once

#include "GUI/MessageBoxTypes.h"
#include "GUI/WindowId.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class Form;

class UIFactory : public sup::Singleton<UIFactory, reef::Ref> {
 public:
  UIFactory();

  Form* showLogoForm();
  Form* showHomeForm();
  Form* showSelectForm();
  Form* showLoadingForm();
  // Adds the box to the running scene at z-order 200.
  Form* showMessgeBox(MessageBoxArg& arg);

 private:
  template <typename T, typename... Args>
  Form* show(WINDOW_ID id, Args&&... args);
};
