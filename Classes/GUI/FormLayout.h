// How forms place what they take from a layout file (authored for 640 x 960)
// on the real design area: widgets move by the layout scales and keep their
// size; full-screen backgrounds and touch blockers stretch by them.
#pragma once

namespace reef {
class Node;
}

class FormLayout {
 public:
  // (x, y) -> (x * SUP_SCALE_X, y * SUP_SCALE_Y); nothing for a null node.
  static void placeScaled(reef::Node* node);
  // Scales the node by (SUP_SCALE_X, SUP_SCALE_Y).
  static void stretchToScreen(reef::Node* node);
};
