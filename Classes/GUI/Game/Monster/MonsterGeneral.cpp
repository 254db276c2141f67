/*
 * Mirrors flagged pictures of one type, after the base has set their scale.
 */
#include "GUI/Game/Monster/MonsterGeneral.h"

bool MonsterGeneral::init() {
  if (!MonsterBase::init()) return false;
  if (m_pMonster->type == MONSTER_TYPE_GENERAL_14 && m_pMonster->flag == 1) mirrorImage();
  return true;
}
