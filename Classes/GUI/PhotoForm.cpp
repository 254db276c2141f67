/*
 * Hands PictureForm the photo's window id and the two forms to picture; init() adds nothing to the
 * inherited one.
 */
#include "GUI/PhotoForm.h"

#include "GUI/UIFactory.h"

PhotoForm::PhotoForm(Form* backgroundForm, Form* heroineForm)
    : PictureForm(WINDOW_PHOTO, backgroundForm, heroineForm) {}

PhotoForm::~PhotoForm() = default;

bool PhotoForm::init() { return PictureForm::init(); }

Form* UIFactory::showPhotoForm(Form* backgroundForm, Form* heroineForm) {
  return show<PhotoForm>(WINDOW_PHOTO, backgroundForm, heroineForm);
}
