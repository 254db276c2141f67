// What the photo and the magazine cover share: at start they snapshot the
// room's forms (their getPictureRender), compose them with the game's logo
// off screen and show the result in the frame; the photos button saves that
// picture through the host (a new file in the gallery), the e-mail button
// saves it and hands it to the host's mail composer, the close button shrinks
// the frame away.
//
// One picture per form: the first save fixes the file; later presses reuse
// it. The pixels are read back on the main thread and written by the
// PictureWriter's worker; the gallery hears of the file 1.0 s after the save
// started, and not before the file is complete. A save that fails (no
// picture, no path, a full disk, an unwritable folder) logs one error line,
// leaves no file and lets a later press try again.
#pragma once

#include <memory>
#include <string>

#include "GUI/Form.h"
#include "base/Math.h"
#include "render/Image.h"
#include "ui/Widget.h"

namespace reef {
class RenderTexture;
class Sprite;
}  // namespace reef

class PictureForm : public Form {
 public:
  static constexpr const char* kLogoFile = "res/common/common_logo.png";
  // The logo picture is drawn large for the title screen; in a photo it is
  // a watermark kLogoWidth wide, enlarged by kLogoScale.
  static constexpr float kLogoWidth = 150;
  static constexpr float kLogoScale = 1.2f;
  // How long a save or e-mail button stays off after a press, and how long
  // after a save the gallery is told of the file.
  static constexpr float kButtonGuard = 1.0f;
  static constexpr float kGalleryDelay = 1.0f;
  // The message of a picture in the gallery.
  static constexpr const char* kSavedMessage = "Item1";

  ~PictureForm() override;
  bool init() override;

  void onEmailButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onPhotoButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onCloseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);

  const std::string& getCapturePath() const { return m_capturePath; }
  bool isFileSaved() const { return m_fileSaved; }
  bool isEmailPending() const { return m_emailPending; }
  // The composition the frame shows; none without a background form.
  reef::RenderTexture* getPictureTarget() const { return m_pRenderTarget; }
  reef::Sprite* getComposite() const { return m_pComposite; }

 protected:
  PictureForm(WINDOW_ID id, Form* backgroundForm, Form* heroineForm);

  virtual const char* layoutFile() const = 0;
  // Where the logo goes, as fractions of the window's size.
  virtual reef::Vec2 logoPlace() const = 0;
  // After the layout is placed: the form's own widgets; false fails init.
  virtual bool takeOwnWidgets() { return true; }
  // The heroine's snapshot goes in at this z-order; the boy's (if any) here too.
  virtual void addSnapshots(reef::Sprite* composite);
  // The picture a save writes, read back on the main thread; empty when
  // there is nothing to save.
  virtual reef::Image pictureToSave() = 0;

  // A sprite showing a render's texture the right way up at the window's
  // centre; none when `render` is not a render texture.
  reef::Sprite* snapshotOf(Form* form, const char* what) const;
  // The composition, read back; empty without one.
  reef::Image readComposite();

  Form* m_pBackgroundForm = nullptr;
  Form* m_pHeroineForm = nullptr;
  reef::ui::Widget* m_pFrameImage = nullptr;
  reef::ui::Widget* m_pPhotoPanel = nullptr;
  reef::Sprite* m_pComposite = nullptr;
  reef::RenderTexture* m_pRenderTarget = nullptr;
  reef::ui::Widget* m_pEmailButton = nullptr;
  reef::ui::Widget* m_pPhotosButton = nullptr;
  reef::ui::Widget* m_pCloseButton = nullptr;
  std::string m_capturePath;
  bool m_emailPending = false;
  bool m_fileSaved = false;

 private:
  // What the worker's answer needs to find: the form, while it lives.
  struct SaveTicket {
    PictureForm* form = nullptr;
    std::string path;
  };

  void addPictureImg();
  void saveCapturePicture();
  void onPictureWritten(bool written, const std::string& error);
  // The steps that wait for a complete file: the saved message, the gallery, the e-mail.
  void afterWrite();
  // The gallery step, once the file is complete and the delay has passed.
  void galleryWhenReady();
  void FlushCapturePicture();
  void CapturePictureComplete();
  void onCloseButtonCallback();
  void CameraFinishRandomPlaySound();

  std::shared_ptr<SaveTicket> m_ticket;
  bool m_writing = false;
  bool m_fileWritten = false;
  bool m_galleryDelayOver = false;
  bool m_savedMessagePending = false;
};
