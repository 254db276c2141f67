/*
 * Puts the picture of a chosen sub-menu entry on the image; an id without an entry logs a failed
 * check and leaves the old picture.
 */
#include "GUI/Game/Monster/MonsterReplace.h"

#include "Entity/ItemSubMenu.h"
#include "base/Log.h"
#include "ui/ImageView.h"

namespace {
constexpr int kChangeMonsterImageLine = 250;
}

bool MonsterReplace::init() {
  if (!MonsterBase::init()) return false;
  if (m_pMonster->type == MONSTER_TYPE_REPLACE_27 && m_pMonster->flag == 1) mirrorImage();
  return true;
}

void MonsterReplace::ChangeMonsterImage(int subMenuId) {
  const ItemSubMenu* entry = subMenuEntry(subMenuId);
  if (!entry) {
    reef::logAssertion(kSourcePath, "ChangeMonsterImage", kChangeMonsterImageLine);
    return;
  }
  if (!m_pImage) return;
  m_pImage->loadTexture(entry->image);
  // A record can start hidden, so the choice also shows the piece.
  m_pImage->setVisible(true);
}
