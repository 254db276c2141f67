/*
 * Spawns coin images and strings timed actions on them, so the whole animation runs in the scene's
 * action system after these calls have returned. The vector from burst() is what fly() expects,
 * and its positions become the indices passed to the arrival callback. That callback is where a
 * caller can use arrive() to remove the coin and bump the panel. The functions keep no state
 * between calls, so the caller holds the coin list.
 */
#include "GUI/Game/CoinCountUp.h"

#include <string>

#include "Sound/SoundManage.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "ui/ImageView.h"
#include "ui/TextAtlas.h"

namespace {

constexpr float kHop = 0.1f;
constexpr float kSettle = 0.05f;
constexpr float kDip = 0.1f;
constexpr float kFlight = 0.15f;
constexpr float kBump = 0.02f;

void playSound(RES_SOUND_ID id) { SoundManage::instance()->playSound(id, false); }

}  // namespace

std::vector<reef::Node*> CoinCountUp::burst(reef::Node* parent, int count, const Burst& how) {
  std::vector<reef::Node*> coins;
  if (count < 1 || !parent) return coins;
  playSound(SoundMapping::SOUND_EFFECT_BKBCHUXIAN);
  for (int i = 0; i < count; ++i) {
    auto* coin = reef::ui::ImageView::create(kCoinImage);
    if (!coin) continue;
    coin->setScale(how.scale);
    coin->setPosition(how.from);
    // A tagBase of 100 gives the third coin tag 102; a negative base gives -1. A coin that could
    // not be created is skipped, so tags follow i while vector positions follow the coins made.
    parent->addChild(coin, how.order, how.tagBase >= 0 ? how.tagBase + i : -1);
    coins.push_back(coin);
    float dx = 0, dy = 0;
    how.drift(dx, dy);
    reef::FiniteTimeAction* hop = reef::MoveBy::create(kHop, {dx, dy});
    if (how.fadeIn) {
      // Starts transparent, otherwise the coin would show at full strength before the fade begins.
      coin->setOpacity(0);
      hop = reef::Spawn::create(reef::FadeIn::create(kHop), hop);
    }
    coin->runAction(reef::Sequence::create(hop, reef::MoveBy::create(kSettle, {0, 20})));
  }
  return coins;
}

void CoinCountUp::fly(const std::vector<reef::Node*>& coins, float interval, reef::Vec2 target,
                      const std::function<void(int)>& arrived) {
  for (size_t i = 0; i < coins.size(); ++i) {
    if (!coins[i]) continue;
    const int index = static_cast<int>(i);
    // With an interval of 0.1, coin 3 starts after 0.3 s and lands 0.25 s later (dip 0.1, flight
    // 0.15). The callback is copied into the action because it runs long after this call; it is
    // called unchecked, so it must not be empty.
    coins[i]->runAction(reef::Sequence::create(
        reef::DelayTime::create(interval * static_cast<float>(index)),
        reef::CallFunc::create([] { playSound(SoundMapping::SOUND_EFFECT_BKBFEIRU); }),
        reef::MoveBy::create(kDip, {0, -10}),
        reef::Spawn::create(reef::MoveTo::create(kFlight, target), reef::ScaleTo::create(kFlight, 1.0f)),
        reef::CallFunc::create([arrived, index] { arrived(index); })));
  }
}

void CoinCountUp::arrive(reef::Node* coin, reef::Node* panel, reef::ui::TextAtlas* label, int shown,
                         bool last, float hold, const std::function<void()>& afterLast) {
  if (coin) coin->removeFromParent(true);
  playSound(SoundMapping::SOUND_EFFECT_BKBZENGJIA);
  if (!panel) {
    // Without a panel there is no bump to wait for, so the follow-up runs at once and hold is
    // ignored.
    if (last && afterLast) afterLast();
    return;
  }
  panel->setVisible(true);
  if (label) label->setString(std::to_string(shown));
  std::vector<reef::FiniteTimeAction*> bump = {reef::ScaleTo::create(kBump, 0.8f),
                                               reef::ScaleTo::create(kBump, 1.5f),
                                               reef::ScaleTo::create(kBump, 1.0f)};
  if (last) {
    // The three bumps take 0.06 s, so a hold of 1 runs afterLast about 1.06 s after the landing.
    bump.push_back(reef::DelayTime::create(hold));
    if (afterLast) bump.push_back(reef::CallFunc::create(afterLast));
  }
  panel->runAction(reef::Sequence::create(bump));
}
