#include "GUI/Game/Item/ItemGeneral.h"

#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"

namespace {
bool bringsOutHairDrops(EGameItemType type) { return type == ITEM_TYPE_TOOL_1 || type == ITEM_TYPE_TOOL_3; }
}  // namespace

bool ItemGeneral::init() {
  if (!ItemBase::init()) return false;
  registerHitAnimationEnd();
  return true;
}

bool ItemGeneral::onTriggerMonster() {
  // Foam never finishes, so the showers, the conditioner and the sponge
  // count as used from their first hit; without it they would earn nothing.
  markUsed();
  m_nState = kStateHitting;
  onItemHit();
  if (bringsOutHairDrops(m_eType)) {
    const std::vector<MonsterBase*> monsters = m_monsters;
    for (MonsterBase* monster : monsters) {
      if (monster->getMonsterType() == MONSTER_TYPE_CHUIFENGJI_2 && !monster->getMonsterVisual()) {
        monster->RefreshMonster(true);
      }
    }
  }
  return true;
}

void ItemGeneral::TouchEnd() {
  returnHome();
  TouchDrawEnd();
}
