// The sea creatures that swim past the heroine: what each one is (skeleton
// animation, size, depth, swim time, touch outline, reaction) and a slot for
// the one on screen. PersonLayer runs them.
#pragma once

#include <array>
#include <memory>

#include "anim/SkeletonBounds.h"
#include "base/Math.h"

namespace reef {
class SkeletonAnimation;
}

// Slot order as the heroine layer keeps them.
enum class SeaCreature { Turtle, Jellyfish, Yu03, Crab, Yu01, Yu02 };
constexpr int kSeaCreatureCount = 6;

struct SeaCreatureKind {
  const char* animation;  // swimming loop in "res/common/yu.json"
  float scale;
  int zOrder;                 // in the root of "person.csb"
  float swimSeconds;          // across the screen
  const char* outline;        // bounding box slot and attachment; none for no touches
  const char* reaction;       // played once when touched
  int extraReactions;         // times the reaction is queued again
  const char* afterReaction;  // looped after the reaction
  float exitSeconds;          // the swim out once the reaction is over
};

const SeaCreatureKind& seaCreatureKind(SeaCreature creature);

// One creature slot: empty, or the creature on screen with its touch outline
// (computed once when it appears, released once it has reacted) and the point
// it swims out to.
struct SeaCreatureSlot {
  reef::SkeletonAnimation* node = nullptr;  // a child of the layout root; not owned
  std::unique_ptr<reef::SkeletonBounds> bounds;
  const reef::Polygon* outline = nullptr;  // owned by `bounds`
  reef::Vec2 exitPoint;
  bool leaving = false;  // reacted and swimming out

  bool empty() const { return node == nullptr; }
  void clear() {
    node = nullptr;
    bounds.reset();
    outline = nullptr;
    leaving = false;
  }
};

using SeaCreatureSlots = std::array<SeaCreatureSlot, kSeaCreatureCount>;
