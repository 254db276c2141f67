/*
 * Drives one image through two states kept in m_bShown: a rinse reveals it while hidden, later
 * wipes lower its opacity to match m_nRemainingHits, and the last wipe hides it again through
 * RefreshMonster.
 */
#include "GUI/Game/Monster/MonsterShuizi.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "actions/CallFunc.h"
#include "actions/FadeTo.h"
#include "ui/ImageView.h"

void MonsterShuizi::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process == HIT_PROCESS_RINSE && !m_bShown) {
    m_bShown = true;
    m_pImage->setOpacity(0);
    m_pImage->setVisible(true);
    m_pImage->runAction(reef::FadeTo::create(kFadeDuration, 255));
    return;
  }
  if (process != HIT_PROCESS_FADE || !m_bShown) return;
  const int32_t n = m_nRemainingHits;
  if (isAnimatedHitIgnored(n)) return;
  --m_nRemainingHits;
  reef::FiniteTimeAction* wipedAway = nullptr;
  // n is the count before this hit, so the wipe that takes it from 1 to 0 carries the reset, which
  // waits for the fade.
  if (n < 2) {
    wipedAway = reef::CallFunc::create([this] {
      RefreshMonster();
      if (Player* player = ::player()) player->setItemUse(ITEM_TYPE_TOOL_8, ITEM_USE_DONE);
    });
  }
  runHitAnimation(reef::FadeTo::create(kFadeDuration, opacityForHits(m_nRemainingHits)), wipedAway);
}

void MonsterShuizi::initMonsterStatus() { RefreshMonster(); }

void MonsterShuizi::RefreshMonster() { resetImage(); }
