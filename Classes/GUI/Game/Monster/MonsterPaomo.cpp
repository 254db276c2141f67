/*
 * Raises foam with a pop-up and sends it away with a tagged fade and slide. The shown flag changes
 * when a hit arrives, not when its animation ends, so lather and rinse alternate.
 */
#include "GUI/Game/Monster/MonsterPaomo.h"

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Spawn.h"
#include "ui/ImageView.h"

namespace {
const reef::Vec2 kGoAwayOffset(0, -50);
}

void MonsterPaomo::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process == HIT_PROCESS_LATHER && !m_bShown) {
    m_bShown = true;
    m_nProgress = 1;
    // ScaleTo starts at the current scale, so the foam grows from 0 to 1.2 and settles at 1.0.
    m_pImage->setScale(0.0f);
    m_pImage->setVisible(true);
    m_pImage->runAction(popUpAction());
  } else if (process == HIT_PROCESS_RINSE && m_bShown) {
    m_bShown = false;
    goAway();
  }
}

void MonsterPaomo::initMonsterStatus() {
  if (!m_bShown) return;
  // Gone from sight, so lathering may raise it again.
  m_bShown = false;
  goAway();
}

// Leaves the shown flag alone, as both callers of goAway have already cleared it.
void MonsterPaomo::RefreshMonster() { resetImage(true); }

void MonsterPaomo::goAway() {
  if (!m_pImage || isHitAnimationRunning()) return;
  runHitAnimation(reef::Spawn::create(reef::FadeOut::create(kGoAwayDuration),
                                      reef::MoveBy::create(kGoAwayDuration, kGoAwayOffset)),
                  reef::CallFunc::create([this] { RefreshMonster(); }));
}
