/*
 * A rinse pops the drop up and lets it slide off, while wipes fade it step by step; either ending
 * calls RefreshMonster, which makes the drop ready for the next rinse.
 */
#include "GUI/Game/Monster/MonsterShuidi.h"

#include "actions/CallFunc.h"
#include "actions/FadeTo.h"
#include "actions/Sequence.h"
#include "ui/ImageView.h"

void MonsterShuidi::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process == HIT_PROCESS_RINSE && !m_bShown) {
    m_bShown = true;
    m_nProgress = 1;
    m_pImage->setScale(0.0f);
    m_pImage->setVisible(true);
    m_pImage->runAction(reef::Sequence::create(
        popUpAction(), reef::CallFunc::create([this] {
          // A wipe fade already under way keeps the image; the slide is then skipped.
          if (isHitAnimationRunning()) return;
          runHitAnimation(slideAwayAction(), reef::CallFunc::create([this] { RefreshMonster(); }));
        })));
    return;
  }
  if (process != HIT_PROCESS_FADE || !m_bShown) return;
  const int32_t n = m_nRemainingHits;
  if (isAnimatedHitIgnored(n)) return;
  --m_nRemainingHits;
  // n counts before this wipe: 1 ends in the reset.
  reef::FiniteTimeAction* wipedAway = n < 2 ? reef::CallFunc::create([this] { RefreshMonster(); }) : nullptr;
  runHitAnimation(reef::FadeTo::create(kFadeDuration, opacityForHits(m_nRemainingHits)), wipedAway);
}

void MonsterShuidi::RefreshMonster() { resetImage(); }
