// The two-button message box. No tells the handler MBCLICK_NO at once and
// closes; Yes closes first and tells it MBCLICK_YES when the box is gone.
// It answers the back key (which closes it without calling the handler).
#pragma once

#include "GUI/DialogBase.h"
#include "ui/Widget.h"

class Dialog_YesNo : public DialogBase {
 public:
  Dialog_YesNo(const std::string& text, const AlertHandler& handler);
  ~Dialog_YesNo() override;
  bool init() override;
  const char* typeName() const override { return "Dialog_YesNo"; }

 private:
  void onYesButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onNoButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Both buttons stop reacting, so a handler is called once.
  void startClosing();

  reef::ui::Widget* m_pYes = nullptr;
  reef::ui::Widget* m_pNo = nullptr;
};
