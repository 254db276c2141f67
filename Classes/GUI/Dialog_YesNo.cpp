/*
 * Wires the yes and no buttons of the shared layout to two paths that differ in order. Both first
 * go through startClosing, then No answers and shrinks, while Yes shrinks and answers from the
 * closing callback. The native ad is hidden when the box is built, when it is answered and when it
 * is destroyed.
 */
#include "GUI/Dialog_YesNo.h"

#include "GUI/FormLayout.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"

Dialog_YesNo::Dialog_YesNo(const std::string& text, const AlertHandler& handler)
    : DialogBase(text, handler) {}

// Covers a box removed without a tap, as by the back key, where startClosing never ran.
Dialog_YesNo::~Dialog_YesNo() { SupSDK::instance()->HideNativeAd(); }

bool Dialog_YesNo::init() {
  if (!DialogBase::init()) return false;
  SupSDK::instance()->HideNativeAd();
  m_pYes = sup::SupWidget::find(m_pRoot, "Button_yes", kLayoutFile);
  m_pNo = sup::SupWidget::find(m_pRoot, "Button_no", kLayoutFile);
  if (!m_pYes || !m_pNo) return false;
  m_pYes->addTouchEventListener(
      [this](reef::Ref* sender, reef::ui::Widget::TouchEventType type) { onYesButtonClicked(sender, type); });
  m_pNo->addTouchEventListener(
      [this](reef::Ref* sender, reef::ui::Widget::TouchEventType type) { onNoButtonClicked(sender, type); });
  if (reef::ui::Widget* ok = sup::SupWidget::find(m_pRoot, "Button_ok", kLayoutFile)) ok->setVisible(false);
  FormLayout::placeScaled(m_pImageBg);
  FormLayout::placeScaled(m_pYes);
  FormLayout::placeScaled(m_pNo);
  sup::SupActions::BulgeNode(m_pImageBg, 0, 1);
  if (reef::ui::Widget* panel = sup::SupWidget::find(m_pRoot, "Panel_1", kLayoutFile))
    panel->setVisible(false);
  return true;
}

void Dialog_YesNo::startClosing() {
  // After Yes the handler is not told until the shrink ends, so m_answered is still false
  // meanwhile; without this a tap on No in that time would answer first.
  m_pYes->setTouchEnabled(false);
  m_pNo->setTouchEnabled(false);
  SupSDK::instance()->HideNativeAd();
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGSHOUHUI, false);
}

void Dialog_YesNo::onYesButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  startClosing();
  // The callback runs before close removes the box, so `this` is still valid in it.
  close([this] { callHandler(MBCLICK_YES); });
}

void Dialog_YesNo::onNoButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  startClosing();
  callHandler(MBCLICK_NO);
  close(nullptr);
}
