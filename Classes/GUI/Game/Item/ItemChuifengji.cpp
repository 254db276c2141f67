/*
 * Runs the dryer's part of a touch: a trigger starts the hit and completes the tool once no
 * attached drop shows, and initMonsterImage resets hair or drops.
 */
#include "GUI/Game/Item/ItemChuifengji.h"

#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"

bool ItemChuifengji::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

bool ItemChuifengji::onTriggerMonster() {
  // A completed dryer still follows the finger but starts no hit until initMonsterImage(false)
  // sets its use back to none.
  if (getItemUse() == ITEM_USE_DONE) return true;
  markUsed();
  m_nState = kStateHitting;
  onItemHit();
  // Judged before this hit's own blow, which lands when the hit animation ends.
  if (!allMonsters([](const MonsterBase* m) { return !m->getMonsterVisual(); })) return true;
  setItemUse(ITEM_USE_DONE);
  PersonToolHooks* person = personHooks();
  if (person && !person->getHairShufa()) person->RefreshDryHair(kDryHair);
  return true;
}

void ItemChuifengji::initMonsterImage(bool flag) {
  if (flag) {
    if (PersonToolHooks* person = personHooks()) person->RefreshHair(kWetHair);
    return;
  }
  setItemUse(ITEM_USE_NONE);
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) monster->RefreshMonster(true);
}
