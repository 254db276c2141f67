/*
 * Backs the show template: looks an id up among the live forms, reads its form-table row, runs
 * init and hands the new form to the autorelease pool.
 */
#include "GUI/UIFactory.h"

#include "GUI/Form.h"
#include "GUI/FormTable.h"
#include "GUI/UIManager.h"
#include "Support/SupLayout.h"
#include "base/Log.h"

UIFactory::UIFactory() { sup::SupLayout::SupLayoutInit(); }

bool UIFactory::isOpen(WINDOW_ID id) { return UIManager::instance()->findForm(id) != nullptr; }

bool UIFactory::answersBackKey(WINDOW_ID id) { return formEntry(id).answersBackKey; }

Form* UIFactory::initialised(Form* form, bool answersBackKey) {
  if (!form->init()) {
    // Drops the reference that new gave; null goes back instead of the form.
    form->release();
    return nullptr;
  }
  if (form->isKeyboardEnabled() != answersBackKey) {
    REEF_LOG_ERROR("%s: the back-key listener is %s after init, the form table says otherwise",
                   formEntry(form->getWindowId()).className, form->isKeyboardEnabled() ? "on" : "off");
  }
  form->autorelease();
  return form;
}
