// What the base form leaves to the game around it: the back key's rule per
// scene, the answer to the "leave the room?" question and the interstitial
// ad. The scene manager installs the game's host (Form::setHost); without
// one these do nothing, so Form builds and runs on its own.
#pragma once

#include "GUI/MessageBoxTypes.h"

class Form;

class FormHost {
 public:
  virtual ~FormHost() = default;

  // The back key released in `form`, the front-most form that listens.
  virtual void onBackKey(Form& form) = 0;
  // The answer to the "leave the room?" box that onBackKey may show.
  virtual void onLeaveAnswered(MBCLICK_TYPE answer) = 0;
  virtual void showPopAD() = 0;
};
