/*
 * Loads the layout the message boxes share, fills in the text and provides their common closing
 * step. Without the layout or its Image_bg init returns false, while a missing blocker or text
 * widget is logged and skipped. A derived init has to call this one first, because requireWidget
 * searches the m_pRoot set here.
 */
#include "GUI/DialogBase.h"

#include "GUI/FormLayout.h"
#include "Platform/SupSDK.h"
#include "Support/SupActions.h"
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
  m_pImageBg = requireWidget("Image_bg");
  if (!m_pImageBg) return false;
  if (reef::ui::Widget* blocker = requireWidget("Panel_geceng")) FormLayout::stretchToScreen(blocker);
  if (auto* text = dynamic_cast<reef::ui::Text*>(requireWidget("Text_text"))) text->setString(m_text);
  return true;
}

void DialogBase::callHandler(MBCLICK_TYPE type) { m_handler.call(type); }

void DialogBase::close(std::function<void()> afterClosing) {
  // Removal sits in the callback after the shrinking, and afterClosing runs before it, so the box
  // is still in the scene when that function uses its members.
  sup::SupActions::BulgeNodeReverse(m_pImageBg, 0, 1, reef::CallFunc::create([this, afterClosing] {
                                      if (afterClosing) afterClosing();
                                      removeFromParent(true);
                                    }));
}

reef::ui::Widget* DialogBase::requireWidget(const char* name) const {
  reef::ui::Widget* widget = reef::ui::seekWidgetByName(m_pRoot, name);
  if (!widget) REEF_LOG_ERROR("message box: %s has no widget %s", kLayoutFile, name);
  return widget;
}
