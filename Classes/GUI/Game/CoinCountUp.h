// The gold count-up of the room's result and of the hub's gold prize: coins
// burst out, fly one after another into the menu bar's gold counter, and
// each arrival bumps the "+N" panel with a sound. The gold is saved before
// any of it starts; the coins only show it arriving, and their callers move
// the menu bar's counter on as each one lands.
//
//   std::vector<reef::Node*> coins = CoinCountUp::burst(this, n, burstSpec);
//   CoinCountUp::fly(coins, 0.1f, target, [this](int i) { arrived(i); });
#pragma once

#include <functional>
#include <vector>

#include "base/Math.h"

namespace reef {
class Node;
}
namespace reef::ui {
class TextAtlas;
}

class CoinCountUp {
 public:
  static constexpr const char* kCoinImage = "res/common/common_button_gold.png";

  struct Burst {
    reef::Vec2 from;  // where the coins appear, in the parent's space
    float scale;
    bool fadeIn;  // the result's coins fade in, the prize's are there at once
    int order;
    int tagBase;                          // coin i is tagged tagBase + i; -1 leaves them untagged
    void (*drift)(float& dx, float& dy);  // the random first hop
  };

  // Sound 25 and `count` coins on `parent`, each hopping out and settling
  // 20 points higher; the coins made (none for a count below 1).
  static std::vector<reef::Node*> burst(reef::Node* parent, int count, const Burst& how);
  // Coin i waits i x `interval`, sounds (26), dips, flies to `target` (its
  // parent's space) while growing back to its own size, then `arrived(i)`.
  static void fly(const std::vector<reef::Node*>& coins, float interval, reef::Vec2 target,
                  const std::function<void(int)>& arrived);
  // One coin has landed: it goes, the panel (when there is one) shows
  // `shown` in its label and bumps, sound 27; after the last one's bump and
  // `hold` seconds, `afterLast`.
  static void arrive(reef::Node* coin, reef::Node* panel, reef::ui::TextAtlas* label, int shown, bool last,
                     float hold, const std::function<void()>& afterLast);
};
