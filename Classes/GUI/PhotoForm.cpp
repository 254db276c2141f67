/*
 * Passes construction and setup straight to PictureForm under the WINDOW_PHOTO id.
 */
#include "GUI/PhotoForm.h"

PhotoForm::PhotoForm(Form* backgroundForm, Form* heroineForm)
    : PictureForm(WINDOW_PHOTO, backgroundForm, heroineForm) {}

PhotoForm::~PhotoForm() = default;

bool PhotoForm::init() { return PictureForm::init(); }
