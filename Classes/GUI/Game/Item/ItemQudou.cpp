/*
 * Lets a hit start only on a pimple at this tool's stage, and judges all attached pimples at
 * release.
 */
#include "GUI/Game/Item/ItemQudou.h"

#include "GUI/Game/Monster/MonsterBase.h"

bool ItemQudou::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

int32_t ItemQudou::workedProgress() const { return m_eType == ITEM_TYPE_QUDOU_10 ? 0 : 1; }

// Tool 10 accepts any progress but 0, so a pimple already at 2 counts; tool 11 needs exactly 2.
bool ItemQudou::reachedGoal(const MonsterBase* monster) const {
  return m_eType == ITEM_TYPE_QUDOU_10 ? monster->getProgress() != 0 : monster->getProgress() == 2;
}

bool ItemQudou::onTriggerMonster() {
  markUsed();
  if (m_pCurrMonster && m_pCurrMonster->getProgress() == workedProgress()) {
    m_nState = kStateHitting;
    onItemHit();
  }
  return true;
}

void ItemQudou::TouchEnd() {
  if (getItemUse() != ITEM_USE_DONE && allMonsters([this](const MonsterBase* m) { return reachedGoal(m); })) {
    setItemUse(ITEM_USE_DONE);
  }
  returnHome();
}
