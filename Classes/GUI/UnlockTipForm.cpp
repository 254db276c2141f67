/*
 * Shows one panel of a shared card, picked by mode, and closes the card with a shrink. init loads
 * the layout, reveals the panel and wires the OK button. A tap leads to close, which marks the
 * form as closing and leaves its removal to the callback given to the shrink.
 */
#include "GUI/UnlockTipForm.h"

#include "GUI/FormLayout.h"
#include "GUI/PopupCard.h"
#include "GUI/UIFactory.h"
#include "Platform/SupSDK.h"

UnlockTipForm::UnlockTipForm(int mode) : Form(WINDOW_UNLOCK_TIP), m_mode(mode) {
  SupSDK::instance()->hideBannerAD();
}

UnlockTipForm::~UnlockTipForm() = default;

const char* UnlockTipForm::panelName(int mode) {
  switch (mode) {
    case kMakeup:
      return "Panel_makeup";
    case kDress:
      return "Panel_dress";
    case kCamera:
      return "Panel_camera";
    case kFreeHouse:
      return "Panel_freehouse";
    // Any mode outside 0 to 3, such as 4 or -1, ends here, so the caller gets a panel name for
    // every value.
    default:
      return "Panel_datoutie";
  }
}

bool UnlockTipForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  setKeyboardEnabled(false);
  m_pRoot = PopupCard::loadLayout(this, kLayoutFile, 0);
  m_pBlocker = PopupCard::require(m_pRoot, "Panel_geceng", kLayoutFile);
  m_pFrameImage = PopupCard::require(m_pRoot, "Image_bg", kLayoutFile);
  FormLayout::placeScaled(m_pFrameImage);
  if (reef::Node* panel = PopupCard::require(m_pRoot, panelName(m_mode), kLayoutFile))
    panel->setVisible(true);
  PopupCard::setTapHandler(
      dynamic_cast<reef::ui::Widget*>(PopupCard::require(m_pRoot, "Button_ok", kLayoutFile)),
      [this](reef::ui::Widget* button) { onOKButtonClicked(button); });
  PopupCard::open(m_pFrameImage);
  return true;
}

void UnlockTipForm::onOKButtonClicked(reef::ui::Widget* button) {
  button->setTouchEnabled(false);
  close();
}

void UnlockTipForm::close() {
  if (m_closing) return;
  // Set before the shrink starts, so a second close during it cannot start another one.
  m_closing = true;
  if (m_pBlocker) m_pBlocker->setVisible(false);
  PopupCard::close(m_pFrameImage, kClosedScale, [this] { removeFromParent(true); });
}

Form* UIFactory::showUnlockTipForm(int mode) { return show<UnlockTipForm>(WINDOW_UNLOCK_TIP, mode); }
