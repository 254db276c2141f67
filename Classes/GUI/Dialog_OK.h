// The one-button message box: OK tells the handler MBCLICK_YES, then the box
// closes. The back key does not act on it.
#pragma once

#include "GUI/DialogBase.h"
#include "ui/Widget.h"

class Dialog_OK : public DialogBase {
 public:
  Dialog_OK(const std::string& text, const AlertHandler& handler);
  bool init() override;
  const char* typeName() const override { return "Dialog_OK"; }

 private:
  void onOKButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);

  reef::ui::Widget* m_pOk = nullptr;
};
