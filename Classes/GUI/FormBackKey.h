// The game's FormHost: the back key by scene (the host's exit dialog on the
// logo and home screens, the topmost popup of the hub and the rooms first,
// then home or the "leave the room?" box) and the host bridge's ads.
#pragma once

#include "GUI/FormHost.h"

class FormBackKey : public FormHost {
 public:
  // The one instance the scene manager installs.
  static FormBackKey& shared();

  void onBackKey(Form& form) override;
  void onLeaveAnswered(MBCLICK_TYPE answer) override;
  void showPopAD() override;
};
