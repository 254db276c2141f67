// The entry points of the game's message box. Texts live in the message file
// ("res/Config/messageBox.json"); code names them by id ("Item1" ... "Item4").
//
//   showMessageBoxID("Item1");                                   // OK box, no handler
//   AlertHandler handler;
//   handler.target = this;
//   handler.member = static_cast<SEL_AlertMember>(&MyForm::onAnswer);
//   showMessageBoxID("Item2", handler, MT_YESNO);                // Yes / No
//
// The box lies above everything in the running scene (z-order 200). A message
// id the file lacks shows an empty box.
#pragma once

#include <string>

#include "GUI/MessageBoxTypes.h"

void showMessageBoxID(const std::string& id);
void showMessageBoxID(const std::string& id, AlertHandler handler, MT_TYPE type);
// The text of message `id`; empty when the file has no such message.
std::string getMessageStringID(const std::string& id);
void showMessageBox(const std::string& text);
void showMessageBox(const std::string& text, AlertHandler handler, MT_TYPE type);
