// The kinds, buttons and handler record of the game's message box.
#pragma once

#include <cstdint>
#include <string>

#include "base/Ref.h"

enum MT_TYPE : int32_t { MT_OK = 0, MT_YESNO = 1 };

enum MBCLICK_TYPE : int32_t { MBCLICK_YES = 0, MBCLICK_NO = 1 };

using SEL_AlertMember = void (reef::Ref::*)(MBCLICK_TYPE type, void* userData);
using SEL_AlertCallback = void (*)(MBCLICK_TYPE type, void* userData);

// Who is told which button was pressed: the callback if set, otherwise the
// member function on the target; all null means nobody.
struct AlertHandler {
  reef::Ref* target = nullptr;
  SEL_AlertMember member = nullptr;
  SEL_AlertCallback callback = nullptr;
  void* userData = nullptr;

  void call(MBCLICK_TYPE type) const {
    if (callback) {
      callback(type, userData);
    } else if (target && member) {
      (target->*member)(type, userData);
    }
  }
};

struct MessageBoxArg {
  std::string text;
  std::string messageId;  // of the message file, when the text came from there
  const AlertHandler* handler = nullptr;
  MT_TYPE type = MT_OK;
};
