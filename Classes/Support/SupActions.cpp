/*
 * Builds short action trees from scale, move, rotate and delay steps and hands each one to the
 * node to run. The bulge functions also set a starting scale directly, before their action is
 * handed over. Only some functions stop earlier actions first; the others add their action to
 * whatever the node is already running.
 */
#include "Support/SupActions.h"

#include <vector>

#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "scene/Node.h"

namespace sup {
namespace {

using reef::easing::Curve;

// Runs `animation`, followed by `then` when there is one.
void runThen(reef::Node* node, reef::FiniteTimeAction* animation, reef::FiniteTimeAction* then) {
  node->runAction(then ? reef::Sequence::create(animation, then) : animation);
}

}  // namespace

void SupActions::ButtonAction(reef::Node* node) {
  if (!node) return;
  // Without this, a second tap would leave two scale sequences working on the same node. It also
  // ends unrelated actions, such as a repeating pulse.
  node->stopAllActions();
  node->runAction(reef::Sequence::create(reef::ScaleTo::create(0.1f, 1.2f, 0.8f),
                                         reef::ScaleTo::create(0.1f, 0.8f, 1.2f),
                                         reef::ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

void SupActions::PulseNode(reef::Node* node, float a, float b, float duration, bool repeat, bool stopFirst) {
  if (!node) return;
  if (stopFirst) node->stopAllActions();
  auto* pulse = reef::Sequence::create(
      reef::EaseAction::create(reef::ScaleTo::create(duration, a), Curve::ExponentialIn),
      reef::EaseAction::create(reef::ScaleTo::create(duration, b), Curve::ExponentialOut));
  if (repeat) {
    node->runAction(reef::RepeatForever::create(pulse));
  } else {
    node->runAction(pulse);
  }
}

void SupActions::BulgeNode(reef::Node* node, float from, float to, reef::FiniteTimeAction* then) {
  if (!node) return;
  node->setScale(from);
  runThen(node, reef::EaseAction::create(reef::ScaleTo::create(0.3f, to), Curve::BackOut), then);
}

// The target scale comes before the starting scale here, the reverse of BulgeNode. Both are
// floats, so swapped arguments still compile.
void SupActions::BulgeNodeReverse(reef::Node* node, float to, float from, reef::FiniteTimeAction* then) {
  if (!node) return;
  node->setScale(from);
  // BackIn first moves a little away from the target: going from 1 to 0, the node swells slightly
  // before it shrinks.
  runThen(node, reef::EaseAction::create(reef::ScaleTo::create(0.4f, to), Curve::BackIn), then);
}

void SupActions::MoveTo(reef::Node* node, reef::Vec2 position, float duration) {
  if (!node) return;
  node->runAction(reef::EaseAction::create(reef::MoveTo::create(duration, position), Curve::BackIn));
}

// The last argument is the wait, not the travel time, which is fixed: a delay of 0.2 brings the
// node to its place after 0.7 s.
void SupActions::MoveTo2(reef::Node* node, reef::Vec2 position, float delay) {
  if (!node) return;
  node->runAction(
      reef::Sequence::create(reef::DelayTime::create(delay),
                             reef::EaseAction::create(reef::MoveTo::create(0.5f, position), Curve::BackOut)));
}

void SupActions::RoteNode(reef::Node* node, float a, float b, float duration, bool repeat, bool stopFirst) {
  if (!node) return;
  if (stopFirst) node->stopAllActions();
  std::vector<reef::FiniteTimeAction*> steps;
  for (int round = 0; round < 3; ++round) {
    for (float angle : {a, 0.0f, b, 0.0f}) steps.push_back(reef::RotateTo::create(duration, angle));
  }
  // The rest belongs to the sequence, so it recurs in each repeat: with a duration of 0.1 a round
  // takes 12 x 0.1 + 2 = 3.2 s.
  steps.push_back(reef::DelayTime::create(2.0f));
  auto* wobble = reef::Sequence::create(steps);
  if (repeat) {
    node->runAction(reef::RepeatForever::create(wobble));
  } else {
    node->runAction(wobble);
  }
}

}  // namespace sup
