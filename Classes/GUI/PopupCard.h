// What the hub's popups share: their layout with its full-screen touch
// blocker, the card that grows in and shrinks away, and the buttons that
// react on touch-down and act on touch-up.
#pragma once

#include <functional>

#include "ui/Widget.h"

namespace reef {
class Node;
}

class Form;

class PopupCard {
 public:
  static constexpr float kCloseTime = 0.5f;

  // Loads `file` into `form` at `zOrder` as its layout root and stretches
  // its "Panel_geceng" over the screen; none (logged) when the file is
  // missing.
  static reef::Node* loadLayout(Form* form, const char* file, int zOrder);
  // The node of that name under `root`; none (logged, naming `file`).
  static reef::Node* require(reef::Node* root, const char* name, const char* file);
  // Sound 21 and the card grows in; `then` runs when it has grown.
  static void open(reef::Node* card, std::function<void()> then = nullptr);
  // Sound 22 and the card shrinks to `to` in 0.5 s, easing back in; then `then`.
  static void close(reef::Node* card, float to, std::function<void()> then);
  // Touch-down: sound 3 and the tap feedback; touch-up: back to full size
  // and `onTap`. Cancelled touches only scale back.
  static void setTapHandler(reef::ui::Widget* button, std::function<void(reef::ui::Widget*)> onTap);
};
