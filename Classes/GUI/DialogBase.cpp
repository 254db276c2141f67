#include "GUI/DialogBase.h"

#include "GUI/FormLayout.h"
#include "Platform/SupSDK.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"

DialogBase::DialogBase(const std::string& text, const AlertHandler& handler)
    : Form(WINDOW_DIALOG), m_text(text), m_handler(handler) {
  SupSDK::instance()->hideBannerAD();
}

bool DialogBase::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // The loader has said why; a box without its layout is not shown.
  if (!m_pRoot) return false;
  addChild(m_pRoot);
  m_pImageBg = sup::SupWidget::find(m_pRoot, "Image_bg", kLayoutFile);
  if (!m_pImageBg) return false;
  if (reef::ui::Widget* blocker = sup::SupWidget::find(m_pRoot, "Panel_geceng", kLayoutFile))
    FormLayout::stretchToScreen(blocker);
  if (auto* text = dynamic_cast<reef::ui::Text*>(sup::SupWidget::find(m_pRoot, "Text_text", kLayoutFile)))
    text->setString(m_text);
  return true;
}

void DialogBase::callHandler(MBCLICK_TYPE type) { m_handler.call(type); }

void DialogBase::close(std::function<void()> afterClosing) {
  sup::SupActions::BulgeNodeReverse(m_pImageBg, 0, 1, reef::CallFunc::create([this, afterClosing] {
                                      if (afterClosing) afterClosing();
                                      removeFromParent(true);
                                    }));
}
