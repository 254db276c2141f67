/*
 * Hangs a hidden eye patch on the image at init; the first eye-mask hit shows it and starts the
 * delay that ends in onHitComplete.
 */
#include "GUI/Game/Monster/MonsterYandai.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "ui/ImageView.h"

bool MonsterYandai::init() {
  if (!MonsterBase::init()) return false;
  if (m_pMonster->flag == 1) mirrorImage();
  if (m_pImage) {
    m_pEyePatch = reef::ui::ImageView::create(kEyePatchPicture);
    if (!m_pEyePatch) return false;
    // Child coordinates start at the image's corner: a 100 by 60 picture puts the patch at (45,
    // 20).
    const reef::Size size = m_pImage->getContentSize();
    m_pEyePatch->setPosition({size.width * 0.5f - 5, size.height * 0.5f - 10});
    m_pEyePatch->setScale(0.8f);
    m_pEyePatch->setVisible(false);
    m_pImage->addChild(m_pEyePatch);
  }
  return true;
}

void MonsterYandai::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process != HIT_PROCESS_EYE_MASK || m_bEyePatchShown) return;
  // Blocks further masks, so one hit is counted and one delay runs.
  m_bEyePatchShown = true;
  --m_nRemainingHits;
  if (m_pEyePatch) m_pEyePatch->setVisible(true);
  runAction(reef::Sequence::create(reef::DelayTime::create(kTreatmentDuration),
                                   reef::CallFunc::create([this] { onHitComplete(); })));
}
