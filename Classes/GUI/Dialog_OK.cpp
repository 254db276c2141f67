/*
 * Cuts the shared layout down to a single button and answers at the tap: the handler runs while
 * the box still stands, and the shrink that follows has nothing left to call.
 */
#include "GUI/Dialog_OK.h"

#include "GUI/FormLayout.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"

Dialog_OK::Dialog_OK(const std::string& text, const AlertHandler& handler) : DialogBase(text, handler) {}

bool Dialog_OK::init() {
  if (!DialogBase::init()) return false;
  // The Form constructor switched the key listener on, so it has to be taken off here.
  setKeyboardEnabled(false);
  m_pOk = sup::SupWidget::find(m_pRoot, "Button_ok", kLayoutFile);
  if (!m_pOk) return false;
  m_pOk->addTouchEventListener(
      [this](reef::Ref* sender, reef::ui::Widget::TouchEventType type) { onOKButtonClicked(sender, type); });
  FormLayout::placeScaled(m_pOk);
  FormLayout::placeScaled(m_pImageBg);
  for (const char* hidden : {"Button_yes", "Button_no", "Panel_1"}) {
    if (reef::ui::Widget* widget = sup::SupWidget::find(m_pRoot, hidden, kLayoutFile))
      widget->setVisible(false);
  }
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGTANCHU, false);
  sup::SupActions::BulgeNode(m_pImageBg, 0, 1);
  return true;
}

void Dialog_OK::onOKButtonClicked(reef::Ref*, reef::ui::Widget::TouchEventType type) {
  if (type != reef::ui::Widget::TouchEventType::Ended) return;
  // Touch goes off before the handler runs, so the button is already dead whatever the handler
  // starts.
  m_pOk->setTouchEnabled(false);
  callHandler(MBCLICK_YES);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGSHOUHUI, false);
  close(nullptr);
}
