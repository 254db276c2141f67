/*
 * Treats each touched blemish as a hit and, on release, marks the tool done if none has zero
 * progress; the tool goes home either way.
 */
#include "GUI/Game/Item/ItemZhenglian.h"

#include "GUI/Game/Monster/MonsterBase.h"

bool ItemZhenglian::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

bool ItemZhenglian::onTriggerMonster() {
  markUsed();
  m_nState = kStateHitting;
  onItemHit();
  return true;
}

void ItemZhenglian::TouchEnd() {
  if (getItemUse() != ITEM_USE_DONE &&
      allMonsters([](const MonsterBase* m) { return m->getProgress() != 0; })) {
    setItemUse(ITEM_USE_DONE);
  }
  returnHome();
}
