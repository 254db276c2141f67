// An invisible full-window layer that swallows every touch beneath a popup.
#pragma once

#include "render/LayerColor.h"

namespace reef {
class Ref;
}

class UIMask : public reef::LayerColor {
 public:
  static UIMask* create(int unused);
  bool init(int unused);
  // Removes the mask; shaped as a widget callback so a close button can use it.
  void cols(reef::Ref* sender);
  const char* typeName() const override { return "UIMask"; }
};
