// The game's modal message box: a text and one or two buttons on the layout
// "messagebox.csb", above everything in the running scene. Dialog_OK and
// Dialog_YesNo add the buttons; the handler record is told which one was
// pressed, exactly once, and the box then shrinks away and removes itself.
//
// A box that closes takes nothing more: no back key and no second answer; a
// back press meant for it is spent while it finishes. When a box goes, the
// window-id registry falls back to the newest other box still open. The box
// keeps its handler's target alive until it goes, so that no answer reaches a
// freed object.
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
  ~DialogBase() override;
  // Loads the layout, stretches the touch blocker and shows the text; false
  // (nothing is shown) when the layout lacks the box.
  bool init() override;

  const std::string& getText() const { return m_text; }
  bool isClosing() const override { return m_closing; }
  const char* typeName() const override { return "DialogBase"; }

 protected:
  // The callback if set, else the member function on the target; only the
  // first call of a box reaches them.
  void callHandler(MBCLICK_TYPE type);
  // Stops taking keys, shrinks the box to nothing, runs `afterClosing`, then
  // removes the box from the running scene.
  void close(std::function<void()> afterClosing);

  std::string m_text;
  AlertHandler m_handler;
  reef::ui::Widget* m_pImageBg = nullptr;

 private:
  // While this box holds the registry slot, hands it to the newest other box
  // that is not closing (or empties it).
  void leaveRegistry() const;

  bool m_closing = false;
  bool m_answered = false;
};
