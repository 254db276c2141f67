/*
 * Each trigger of the band starts a hit and passes through initMonsterImage(false), which ties the
 * hair and hides the drops.
 */
#include "GUI/Game/Item/ItemHair.h"

#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"

bool ItemHair::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

bool ItemHair::onTriggerMonster() {
  if (getItemUse() == ITEM_USE_NONE) setItemUse(ITEM_USE_DONE);
  m_nState = kStateHitting;
  onItemHit();
  initMonsterImage(false);
  return true;
}

void ItemHair::initMonsterImage(bool flag) {
  if (!flag) {
    if (PersonToolHooks* person = personHooks()) person->RefreshHair(kTiedHair);
  }
  // Walks a copy, so a refresh that changes m_monsters cannot invalidate the loop.
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) {
    if (monster->getMonsterType() == MONSTER_TYPE_CHUIFENGJI_2) monster->RefreshMonster(false);
  }
}
