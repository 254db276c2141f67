/*
 * Keeps one form pointer per window id; ids outside the table are ignored or give null.
 */
#include "GUI/UIManager.h"

Form* UIManager::createForm(WINDOW_ID id, Form* form) {
  if (!isSlot(id)) return nullptr;
  m_forms[id] = form;
  return form;
}

Form* UIManager::findForm(WINDOW_ID id) const { return isSlot(id) ? m_forms[id] : nullptr; }

void UIManager::releaseForm(WINDOW_ID id) {
  if (isSlot(id)) m_forms[id] = nullptr;
}
