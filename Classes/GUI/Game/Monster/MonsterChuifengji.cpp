/*
 * Keeps drops coming back in a loop that runs on the image: pop up, slide away, then
 * RefreshMonster(true) again. Hiding stops the image's actions and so ends the loop; a blow does
 * that, plays a splash once and sets the progress to 1.
 */
#include "GUI/Game/Monster/MonsterChuifengji.h"

#include "actions/CallFunc.h"
#include "actions/Sequence.h"
#include "anim/SkeletonAnimation.h"
#include "ui/ImageView.h"

void MonsterChuifengji::RefreshMonster(bool show) {
  m_bShown = show;
  if (!m_pImage) return;
  m_pImage->setPosition({0, 0});
  m_pImage->setScale(1.0f);
  m_pImage->setOpacity(255);
  m_pImage->setVisible(show);
  if (!show) {
    m_pImage->stopAllActions();
    return;
  }
  m_pImage->setScale(0.0f);
  m_pImage->runAction(reef::Sequence::create(
      popUpAction(), reef::CallFunc::create([this] {
        // A repeated show can leave two pop-ups running; the later one finds the slide tagged and
        // ends here, so the loop does not double.
        if (isHitAnimationRunning()) return;
        runHitAnimation(slideAwayAction(), reef::CallFunc::create([this] { RefreshMonster(true); }));
      })));
}

void MonsterChuifengji::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process != HIT_PROCESS_BLOW || !m_bShown) return;
  RefreshMonster(false);
  if (reef::SkeletonAnimation* splash = reef::SkeletonAnimation::create(kBlowSkeleton, kBlowAtlas, 1.0f)) {
    splash->setAnimation(0, "animation", false);
    addChild(splash);
  }
  m_nProgress = 1;
}
