// The photo: the room's background and the heroine (or the house hub alone),
// with the logo, in a frame; saved to the gallery or sent by e-mail as shown.
//
//   if (Form* photo = UIFactory::instance()->showPhotoForm(bgForm, personLayer))
//     scene->addChild(photo, formOrder(WINDOW_PHOTO));
#pragma once

#include "GUI/PictureForm.h"

class PhotoForm : public PictureForm {
 public:
  static constexpr const char* kLayoutFile = "photo.csb";

  PhotoForm(Form* backgroundForm, Form* heroineForm);
  ~PhotoForm() override;
  bool init() override;
  const char* typeName() const override { return "PhotoForm"; }

 protected:
  const char* layoutFile() const override { return kLayoutFile; }
  reef::Vec2 logoPlace() const override { return {0.75f, 0.07f}; }
  reef::Image pictureToSave() override { return readComposite(); }
};
