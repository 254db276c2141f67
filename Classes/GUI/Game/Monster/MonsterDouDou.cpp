#include "GUI/Game/Monster/MonsterDouDou.h"

#include "actions/FadeTo.h"
#include "ui/ImageView.h"

namespace {
constexpr float kFadeDuration = 0.5f;
}

void MonsterDouDou::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process == HIT_PROCESS_SQUEEZE && m_nProgress == 0) {
    m_nProgress = 1;
    m_pImage->setVisible(true);
    m_pImage->loadTexture(kSqueezedPicture);
    return;
  }
  if (process != HIT_PROCESS_FADE || m_nProgress == 0) return;
  const int32_t n = m_nRemainingHits;
  if (isAnimatedHitIgnored(n)) return;
  --m_nRemainingHits;
  if (n < 1) return;
  runHitAnimation(reef::FadeTo::create(kFadeDuration, opacityForHits(n - 1)), nullptr);
  // Cleared only once it has faded away: the clearing tool keeps working on a
  // pimple of several steps until then.
  if (n - 1 <= 0) m_nProgress = 2;
}
