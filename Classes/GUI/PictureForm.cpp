/*
 * Composes one picture while the form starts up, then takes it through a save whose parts finish
 * at different times. init loads the layout and addPictureImg draws the composition into
 * m_pRenderTarget, which the frame shows and readComposite reads back. A button press sets a
 * pending flag and calls saveCapturePicture, which starts both the write and a delay action. Their
 * answers come in either order, and galleryWhenReady acts once both are in; the e-mail follows the
 * gallery. The flags carry this state between the callbacks, and m_ticket tells a late answer
 * whether the form still exists.
 */
#include "GUI/PictureForm.h"

#include <cstdlib>

#include "GUI/FormLayout.h"
#include "GUI/MessageBox.h"
#include "GUI/PictureWriter.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupLayout.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

namespace {

// Marks the delay action of a save, so that onPictureWritten can stop it when the write fails.
constexpr int kGalleryActionTag = 9201;
constexpr float kCloseDuration = 0.5f;
constexpr float kClosedScale = 0.2f;

}  // namespace

PictureForm::PictureForm(WINDOW_ID id, Form* backgroundForm, Form* heroineForm)
    : Form(id), m_pBackgroundForm(backgroundForm), m_pHeroineForm(heroineForm) {
  SupSDK::instance()->hideBannerAD();
}

PictureForm::~PictureForm() {
  // The writer's callback shares this ticket. Clearing the pointer sends an answer that comes
  // later down the branch that works without the form, instead of into a destroyed object.
  if (m_ticket) m_ticket->form = nullptr;
  // Closed between the write and the gallery call: the photo is still the
  // player's, so the gallery hears of it now.
  if (m_fileWritten && !m_fileSaved && !m_capturePath.empty())
    SupSDK::instance()->FlushCapturePicture(m_capturePath);
  if (m_pRenderTarget) m_pRenderTarget->release();
}

// The root, the frame image, the photo panel and the subclass's own widgets are required, and init
// fails without them. The three buttons are optional: a missing one gets no listener.
bool PictureForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  setKeyboardEnabled(false);

  m_pRoot = reef::ui::LayoutLoader::createNode(layoutFile());
  if (!m_pRoot) return false;
  addChild(m_pRoot, 1);
  if (reef::ui::Widget* blocker = sup::SupWidget::find(m_pRoot, "Panel_geceng", layoutFile())) {
    FormLayout::placeScaled(blocker);
    FormLayout::stretchToScreen(blocker);
  }
  m_pFrameImage = sup::SupWidget::find(m_pRoot, "Image_bg", layoutFile());
  if (!m_pFrameImage) return false;
  // Multiplies the scale set in the layout rather than replacing it, so a frame drawn at 0.8 stays
  // at 0.8 of the screen's factor.
  m_pFrameImage->setScale(m_pFrameImage->getScaleX() * SUP_SCALE_X, m_pFrameImage->getScaleY() * SUP_SCALE_Y);
  FormLayout::placeScaled(m_pFrameImage);
  m_pPhotoPanel = sup::SupWidget::find(m_pFrameImage, "Panel_photo", layoutFile());
  if (!m_pPhotoPanel || !takeOwnWidgets()) return false;

  using Type = reef::ui::Widget::TouchEventType;
  if ((m_pEmailButton = sup::SupWidget::find(m_pFrameImage, "Button_email", layoutFile())))
    m_pEmailButton->addTouchEventListener([this](reef::Ref* s, Type t) { onEmailButtonClicked(s, t); });
  if ((m_pPhotosButton = sup::SupWidget::find(m_pFrameImage, "Button_photos", layoutFile())))
    m_pPhotosButton->addTouchEventListener([this](reef::Ref* s, Type t) { onPhotoButtonClicked(s, t); });
  if ((m_pCloseButton = sup::SupWidget::find(m_pFrameImage, "Button_close", layoutFile())))
    m_pCloseButton->addTouchEventListener([this](reef::Ref* s, Type t) { onCloseButtonClicked(s, t); });

  m_pRenderTarget = reef::RenderTexture::create(static_cast<int>(m_winWidth), static_cast<int>(m_winHeight));
  if (m_pRenderTarget) {
    // The target is never added to a parent here, so the form keeps it by this reference, which
    // the destructor releases.
    m_pRenderTarget->retain();
    m_pRenderTarget->setPosition(m_winWidth / 2, m_winHeight / 2);
  }
  addPictureImg();
  CameraFinishRandomPlaySound();
  return true;
}

// A form that returns null and one that returns some other kind of node both fail the cast, and
// are logged the same way.
reef::Sprite* PictureForm::snapshotOf(Form* form, const char* what) const {
  auto* render = dynamic_cast<reef::RenderTexture*>(form->getPictureRender());
  if (!render) {
    REEF_LOG_ERROR("%s: the %s gives no picture to take", typeName(), what);
    return nullptr;
  }
  reef::Sprite* sprite = reef::Sprite::createWithTexture(render->getTexture());
  if (!sprite) return nullptr;
  sprite->setFlippedY(true);
  sprite->setPosition(m_winWidth / 2, m_winHeight / 2);
  return sprite;
}

void PictureForm::addSnapshots(reef::Sprite* composite) {
  if (!m_pHeroineForm) return;
  if (reef::Sprite* heroine = snapshotOf(m_pHeroineForm, "heroine")) composite->addChild(heroine, 2);
}

void PictureForm::addPictureImg() {
  // Without a background m_pComposite stays null, which is how readComposite later knows that
  // there is nothing to read.
  if (!m_pBackgroundForm) return;
  reef::Renderer* renderer = reef::Renderer::current();
  if (!renderer || !m_pRenderTarget) {
    REEF_LOG_ERROR("%s: no renderer to compose the picture with", typeName());
    return;
  }
  m_pComposite = snapshotOf(m_pBackgroundForm, "background");
  if (!m_pComposite) return;
  addSnapshots(m_pComposite);
  if (reef::ui::ImageView* logo = reef::ui::ImageView::create(kLogoFile)) {
    const reef::Vec2 place = logoPlace();
    const float width = logo->getContentSize().width;
    // Brings the logo to the same width whatever the size of its file: a picture 300 wide gets 1.2
    // * 150 / 300 = 0.6 and is drawn 180 wide. A width of 0 would divide by zero, so it gets the
    // plain factor.
    logo->setScale(width > 0 ? kLogoScale * kLogoWidth / width : kLogoScale);
    logo->setPosition(m_winWidth * place.x, m_winHeight * place.y);
    m_pComposite->addChild(logo, 3);
  }
  addChild(m_pComposite, -1);

  m_pRenderTarget->beginWithClear(*renderer, {0, 0, 0, 0});
  m_pComposite->visit(*renderer, reef::Mat4::identity(), 0);
  m_pRenderTarget->end(*renderer);
  // From here on the frame shows the rendered texture, so the composite itself is hidden. It stays
  // a child of the form, which keeps m_pComposite valid.
  m_pComposite->setVisible(false);

  reef::Sprite* shown = reef::Sprite::createWithTexture(m_pRenderTarget->getTexture());
  shown->setFlippedY(true);
  const reef::Size panel = m_pPhotoPanel->getContentSize();
  const reef::Size picture = shown->getContentSize();
  shown->setPosition(panel.width / 2, panel.height / 2);
  // Each axis is scaled on its own so the picture fills the panel: 640 x 960 in a panel of 320 x
  // 480 gives 0.5 and 0.5. A panel of another shape stretches it.
  shown->setScale(panel.width / picture.width, panel.height / picture.height);
  m_pPhotoPanel->addChild(shown);
  sup::SupActions::BulgeNode(this, 0, 1);
}

reef::Image PictureForm::readComposite() {
  reef::Renderer* renderer = reef::Renderer::current();
  // m_pRenderTarget needs no test of its own: addPictureImg sets m_pComposite only after it has
  // found a target.
  if (!m_pComposite || !renderer) return {};
  return m_pRenderTarget->newImage(*renderer);
}

void PictureForm::onEmailButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  delayExecute(m_pEmailButton, kButtonGuard, [] {});
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (!SupSDK::instance()->checkCanSaveImg()) return;
  // Set before the call, because saveCapturePicture goes through afterWrite at once when the file
  // is already there.
  m_emailPending = true;
  saveCapturePicture();
}

void PictureForm::onPhotoButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  delayExecute(m_pPhotosButton, kButtonGuard, [] {});
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (!SupSDK::instance()->checkCanSaveImg()) return;
  // "Saved to the gallery" is said once the file is complete, not before.
  m_savedMessagePending = true;
  saveCapturePicture();
}

void PictureForm::onCloseButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  // A second tap during the shrink would queue a second removal of the form.
  if (m_pCloseButton) m_pCloseButton->setTouchEnabled(false);
  m_pFrameImage->runAction(
      reef::Sequence::create(reef::EaseAction::create(reef::ScaleTo::create(kCloseDuration, kClosedScale),
                                                      reef::easing::Curve::BackIn),
                             reef::CallFunc::create([this] { onCloseButtonCallback(); })));
}

// The removal can destroy the form, so nothing that uses its members may follow it.
void PictureForm::onCloseButtonCallback() { removeFromParent(true); }

void PictureForm::saveCapturePicture() {
  // A path that is set means a save is running or done. afterWrite tells the two apart: it returns
  // while the file is incomplete, and the pending flag is then served by onPictureWritten.
  if (!m_capturePath.empty()) {
    afterWrite();
    return;
  }
  reef::Image picture = pictureToSave();
  if (picture.empty()) {
    REEF_LOG_ERROR("%s: there is no picture to save", typeName());
    // The press is over. A flag left set would make the next successful save also answer this one.
    m_emailPending = m_savedMessagePending = false;
    return;
  }
  const std::string path = SupSDK::instance()->getCaptureImgPath();
  REEF_LOG_DEBUG("m_strCurrPath = %s\n", path.c_str());
  if (path.empty()) {
    REEF_LOG_ERROR("%s: the host gives no path to save the picture at", typeName());
    m_emailPending = m_savedMessagePending = false;
    return;
  }
  // Set before the write starts, so a press of the other button meanwhile joins this save instead
  // of starting a second file.
  m_capturePath = path;
  m_writing = true;
  m_fileWritten = m_galleryDelayOver = false;
  m_ticket = std::make_shared<SaveTicket>(SaveTicket{this, path});
  PictureWriter::instance().write(std::move(picture), path,
                                  [ticket = m_ticket](const PictureWriter::Result& r) {
                                    // The callback runs on the main thread, so this test needs no
                                    // lock against the destructor clearing the pointer.
                                    if (ticket->form) {
                                      ticket->form->onPictureWritten(r.written, r.error);
                                    } else if (r.written) {
                                      SupSDK::instance()->FlushCapturePicture(r.path);
                                    } else {
                                      REEF_LOG_ERROR("photo: the picture was not saved: %s", r.error.c_str());
                                    }
                                  });
  // The delay counts from the request, not from the end of the write. A write of 0.3 s leaves the
  // gallery step to this action at 1.0 s; one of 1.6 s finds the delay over, and onPictureWritten
  // leads to the step at 1.6 s.
  reef::Action* galleryDelay =
      runAction(reef::Sequence::create(reef::DelayTime::create(kGalleryDelay), reef::CallFunc::create([this] {
                                         m_galleryDelayOver = true;
                                         galleryWhenReady();
                                       })));
  galleryDelay->setTag(kGalleryActionTag);
}

void PictureForm::onPictureWritten(bool written, const std::string& error) {
  m_writing = false;
  if (!written) {
    REEF_LOG_ERROR("%s: the picture was not saved: %s", typeName(), error.c_str());
    // Nothing was written: a later press asks for a new file and tries again.
    m_capturePath.clear();
    m_emailPending = m_savedMessagePending = false;
    // Left running, the old delay would set m_galleryDelayOver for a retry. After a retry at 0.5 s
    // the gallery could hear of the new file 0.5 s too early.
    stopActionByTag(kGalleryActionTag);
    return;
  }
  m_fileWritten = true;
  afterWrite();
}

void PictureForm::afterWrite() {
  if (!m_fileWritten) return;  // still being written: its answer comes later
  if (m_savedMessagePending) {
    m_savedMessagePending = false;
    showMessageBoxID(kSavedMessage);
  }
  // When the gallery step runs here it sends a waiting e-mail too, and the call below finds the
  // flag cleared. That call serves an e-mail press made after the gallery already had the file.
  galleryWhenReady();
  CapturePictureComplete();
}

void PictureForm::galleryWhenReady() {
  // Both the end of the write and the end of the delay come here, and the later one passes.
  // m_fileSaved keeps further presses from announcing the file again.
  if (m_fileWritten && m_galleryDelayOver && !m_fileSaved) FlushCapturePicture();
}

void PictureForm::FlushCapturePicture() {
  if (m_capturePath.empty()) return;
  REEF_LOG_DEBUG("file = %s\n", m_capturePath.c_str());
  SupSDK::instance()->FlushCapturePicture(m_capturePath);
  m_fileSaved = true;
  CapturePictureComplete();
}

void PictureForm::CapturePictureComplete() {
  if (!m_fileSaved || !m_emailPending) return;
  // Cleared before the hand-over, so one press gives one mail.
  m_emailPending = false;
  SupSDK::instance()->shareToEmail(m_capturePath);
}

void PictureForm::CameraFinishRandomPlaySound() {
  constexpr int kPraiseVoices = SoundMapping::SOUND_ITS_PERFECT - SoundMapping::SOUND_GREAT + 1;
  // Dividing by 2^31 keeps the quotient below 1 for a result up to 2147483647, so the pick stays
  // under kPraiseVoices. With 4 voices, 1610612736 gives 0.75 * 4 = 3, the last one. The praise
  // sounds must have consecutive ids.
  const int pick = static_cast<int>(std::rand() / 2147483648.0 * kPraiseVoices);
  SoundManage::instance()->playSound(static_cast<RES_SOUND_ID>(SoundMapping::SOUND_GREAT + pick), false);
}
