// The magazine cover of the photo room: the background, the heroine and,
// when he was in the picture, the boy, with the logo, on a magazine page
// under its title artwork. Saved or e-mailed as the whole page.
//
//   if (Form* cover = UIFactory::instance()->showMagazineForm(bgForm, personLayer, boyShown))
//     scene->addChild(cover, formOrder(WINDOW_MAGAZINE));
#pragma once

#include "GUI/PictureForm.h"

class MagazineForm : public PictureForm {
 public:
  static constexpr const char* kLayoutFile = "magazine.csb";
  static constexpr const char* kPageFile = "res/camera/camera_zazhi_di.png";

  MagazineForm(Form* backgroundForm, Form* heroineForm, bool withBoy);
  ~MagazineForm() override;
  bool init() override;
  const char* typeName() const override { return "MagazineForm"; }

  bool isWithBoy() const { return m_withBoy; }

 protected:
  const char* layoutFile() const override { return kLayoutFile; }
  reef::Vec2 logoPlace() const override { return {0.8f, 0.07f}; }
  bool takeOwnWidgets() override;
  // The boy stands behind the heroine.
  void addSnapshots(reef::Sprite* composite) override;
  // The whole page: the paper stretched over the window, the picture in its
  // photo area, the titles on top.
  reef::Image pictureToSave() override;

 private:
  reef::Vec2 m_frameHome;
  reef::ui::Widget* m_pTitleMiddle = nullptr;
  reef::ui::Widget* m_pTitleTop = nullptr;
  bool m_withBoy = false;
  Form* m_pBoyForm = nullptr;
};
