#include "GUI/Game/Item/ItemXifaye.h"

#include "GUI/Game/Monster/MonsterBase.h"

namespace {
constexpr double kCompleteRate = 0.9;
}

bool ItemXifaye::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

bool ItemXifaye::onTriggerMonster() {
  markUsed();
  m_nState = kStateHitting;
  onItemHit();
  return true;
}

void ItemXifaye::TouchEnd() {
  if (getItemUse() != ITEM_USE_DONE && !m_monsters.empty()) {
    int lathered = 0;
    for (const MonsterBase* monster : m_monsters) lathered += monster->getProgress() == 1;
    // A single-precision share, as the rate always was: exactly nine tenths
    // lies just below 0.9 and does not complete.
    const float share = static_cast<float>(lathered) / static_cast<float>(m_monsters.size());
    if (static_cast<double>(share) >= kCompleteRate) setItemUse(ITEM_USE_DONE);
  }
  returnHome();
}
