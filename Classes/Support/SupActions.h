// Ready-made animations shared by every form: tap feedback, pulsing, pop-in
// and pop-out, menu slides and wobbling. Each does nothing for a null node;
// `then` is an instant action run after the animation.
#pragma once

#include "base/Math.h"

namespace reef {
class FiniteTimeAction;
class Node;
}  // namespace reef

namespace sup {

class SupActions {
 public:
  // Stops the node's actions; squash to 1.2 x 0.8, stretch to 0.8 x 1.2, back to 1, 0.1 s each.
  static void ButtonAction(reef::Node* node);
  // Scale to a (exponential in) and to b (exponential out), `duration` each.
  static void PulseNode(reef::Node* node, float a, float b, float duration, bool repeat, bool stopFirst);
  // From scale `from` to `to` in 0.3 s with a slight overshoot.
  static void BulgeNode(reef::Node* node, float from, float to, reef::FiniteTimeAction* then = nullptr);
  // From scale `from` to `to` in 0.4 s, easing back in.
  static void BulgeNodeReverse(reef::Node* node, float to, float from,
                               reef::FiniteTimeAction* then = nullptr);
  static void MoveTo(reef::Node* node, reef::Vec2 position, float duration);
  static void MoveTo2(reef::Node* node, reef::Vec2 position, float delay);
  // Rotate to a, 0, b, 0 three times over, then rest 2 s.
  static void RoteNode(reef::Node* node, float a, float b, float duration, bool repeat, bool stopFirst);
};

}  // namespace sup
