/*
 * Keeps the life that all message boxes share. Each box joins a static list and takes the single
 * WINDOW_DIALOG slot in its constructor, and its destructor undoes both before letting the
 * handler's target go. Subclasses add their buttons after init, then use callHandler and close;
 * these have separate flags, so the answer may come before the shrink or at its end.
 */
#include "GUI/DialogBase.h"

#include <vector>

#include "GUI/FormLayout.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"

namespace {

// Every box alive, oldest first.
std::vector<DialogBase*>& liveBoxes() {
  static std::vector<DialogBase*> boxes;
  return boxes;
}

}  // namespace

DialogBase::DialogBase(const std::string& text, const AlertHandler& handler)
    : Form(WINDOW_DIALOG), m_text(text), m_handler(handler) {
  liveBoxes().push_back(this);
  if (m_handler.target) m_handler.target->retain();
  SupSDK::instance()->hideBannerAD();
}

DialogBase::~DialogBase() {
  std::erase(liveBoxes(), this);
  // Must run before ~Form, which empties the slot if it still points to this box. After the
  // hand-over it points to another one, which so stays registered.
  leaveRegistry();
  if (m_handler.target) m_handler.target->release();
}

void DialogBase::leaveRegistry() const {
  UIManager* registry = UIManager::instance();
  if (registry->findForm(WINDOW_DIALOG) != this) return;
  const auto& boxes = liveBoxes();
  // Walks from the newest back: with A, B and C open, C's end gives the slot to B, or to A if B is
  // already closing.
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    if (*box != this && !(*box)->m_closing) {
      registry->createForm(WINDOW_DIALOG, *box);
      return;
    }
  }
  registry->releaseForm(WINDOW_DIALOG);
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

void DialogBase::callHandler(MBCLICK_TYPE type) {
  if (m_answered) return;
  // Set before the call, so a handler that leads back here finds the box answered.
  m_answered = true;
  m_handler.call(type);
}

void DialogBase::close(std::function<void()> afterClosing) {
  if (m_closing) return;
  m_closing = true;
  setKeyboardEnabled(false);
  // afterClosing may use the box, so it runs before the removal, which can free it.
  sup::SupActions::BulgeNodeReverse(m_pImageBg, 0, 1, reef::CallFunc::create([this, afterClosing] {
                                      if (afterClosing) afterClosing();
                                      removeFromParent(true);
                                    }));
}
