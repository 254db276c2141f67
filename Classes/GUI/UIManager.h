// The registry of live forms by window id. It holds no references: a slot
// holds a form from the end of its constructor to the start of its destructor.
#pragma once

#include <array>

#include "GUI/WindowId.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class Form;

class UIManager : public sup::Singleton<UIManager, reef::Ref> {
  friend class sup::Singleton<UIManager, reef::Ref>;

 public:
  // Stores `form` in slot `id`, replacing what was there; none for WINDOW_NONE.
  Form* createForm(WINDOW_ID id, Form* form);
  Form* findForm(WINDOW_ID id) const;
  void releaseForm(WINDOW_ID id);

 private:
  UIManager() = default;

  static bool isSlot(WINDOW_ID id) { return id >= 0 && id < WINDOW_COUNT; }
  std::array<Form*, WINDOW_COUNT> m_forms{};
};
