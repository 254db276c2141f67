// The game's modal message box: a text and one or two buttons on the layout
// "messagebox.csb", above everything in the running scene. Dialog_OK and
// Dialog_YesNo add the buttons; the handler record is told which one was
// pressed, exactly once, and the box then shrinks away and removes itself.
#pragma once

#include <functional>
#include <string>

#include "GUI/Form.h"
#include "GUI/MessageBoxTypes.h"

namespace reef::ui {
class Widget;
}

class DialogBase : public Form {
 public:
  static constexpr const char* kLayoutFile = "messagebox.csb";

  DialogBase(const std::string& text, const AlertHandler& handler);
  // Loads the layout, stretches the touch blocker and shows the text; false
  // (nothing is shown) when the layout lacks the box.
  bool init() override;

  const std::string& getText() const { return m_text; }
  const char* typeName() const override { return "DialogBase"; }

 protected:
  // The callback if set, else the member function on the target.
  void callHandler(MBCLICK_TYPE type);
  // Shrinks the box to nothing, runs `afterClosing`, then removes the box
  // from the running scene.
  void close(std::function<void()> afterClosing);

  std::string m_text;
  AlertHandler m_handler;
  reef::ui::Widget* m_pImageBg = nullptr;
};
