/*
 * Runs a reward card that is driven by a timer and an animation event, not by taps. init hangs the
 * burst and the item's icon on m_pPosPanel and schedules the close. An event inside the burst adds
 * the bubbles; the timer then shrinks the panel, and the end of that shrink posts the notice and
 * removes the form. Since burst, icon and bubbles are children of the one panel, scaling it scales
 * them together.
 */
#include "GUI/CongratulationForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/BuyTipForm.h"
#include "GUI/FormLayout.h"
#include "GUI/PopupCard.h"
#include "GUI/UIFactory.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "render/Sprite.h"

namespace {

constexpr const char* kCloseKey = "onCloseScheduleFunc";
// Child orders under m_pPosPanel: the bubbles at 3 lie over the icon at 2, and the burst is added
// without an order of its own.
constexpr int kBubblesOrder = 3;
constexpr int kIconOrder = 2;

}  // namespace

CongratulationForm::CongratulationForm(int subMenuId) : Form(WINDOW_CONGRATULATION), m_subMenuId(subMenuId) {}

CongratulationForm::~CongratulationForm() = default;

bool CongratulationForm::init() {
  if (!Form::init()) return false;
  m_pRoot = PopupCard::loadLayout(this, kLayoutFile, 1);
  m_pBlocker = PopupCard::require(m_pRoot, "Panel_geceng", kLayoutFile);
  m_pPosPanel = PopupCard::require(m_pRoot, "Panel_pos", kLayoutFile);
  if (m_pPosPanel) {
    FormLayout::placeScaled(m_pPosPanel);
    if (auto* burst = reef::SkeletonAnimation::create(kBurstSkeleton, kBurstAtlas, 1.0f)) {
      burst->setAnimation(0, "animation", false);
      burst->setScale(kBurstScale);
      burst->setEventListener([this](int track, reef::TrackEntry* entry, const reef::AnimationEvent& event) {
        onBurstEvent(track, entry, event);
      });
      m_pPosPanel->addChild(burst);
    }
    const Player* player = ::player();
    // A missing profile, list or entry costs only the icon: the card still plays, times out and
    // posts its notice.
    const ItemSubMenu* entry = player && player->getItemSubMenuList()
                                   ? player->getItemSubMenuList()->getItemSubMenuByID(m_subMenuId)
                                   : nullptr;
    if (!entry) REEF_LOG_ERROR("CongratulationForm: no sub-menu entry %d to show", m_subMenuId);
    if (auto* icon = entry ? reef::Sprite::create(entry->icon) : nullptr) {
      // The entry holds its scale in tenths, so 8 draws the icon at 0.8 and 10 at its own size.
      // The cast comes before the division to keep the fraction.
      icon->setScale(static_cast<float>(entry->scale) / 10.0f);
      m_pPosPanel->addChild(icon, kIconOrder);
    }
  }
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_JIESUO, false);
  sup::SupActions::BulgeNode(m_pPosPanel, 0, 1);
  scheduleOnce([this](float dt) { onCloseScheduleFunc(dt); }, kShowTime, kCloseKey);
  return true;
}

void CongratulationForm::onBurstEvent(int trackIndex, reef::TrackEntry*, const reef::AnimationEvent& event) {
  REEF_LOG_DEBUG("%d event: %s, %d, %f, %s", trackIndex, event.name().c_str(), event.intValue,
                 event.floatValue, event.stringValue.c_str());
  // Other events of the burst are only logged. Each matching event adds a fresh particle system,
  // which takes itself off when it has finished.
  if (event.name() != kBubblesEvent || !m_pPosPanel) return;
  if (auto* bubbles = reef::ParticleSystem::create(kBubbles)) {
    bubbles->setPosition(0, 0);
    bubbles->setAutoRemoveOnFinish(true);
    m_pPosPanel->addChild(bubbles, kBubblesOrder);
  }
}

void CongratulationForm::onCloseScheduleFunc(float) {
  // The method is public, so the flag keeps a call besides the timer's from starting a second
  // shrink.
  if (m_bClosing) return;
  m_bClosing = true;
  if (m_pBlocker) m_pBlocker->setVisible(false);
  PopupCard::close(m_pPosPanel, kClosedScale, [this] { onCloseButtonCallback(); });
}

void CongratulationForm::onCloseButtonCallback() {
  // Holds the form through the notice and its own removal, either of which could drop the last
  // other reference. After release the object may be gone, so nothing may follow it.
  retain();
  notify::post(notify::kReopenHouseShop);
  removeFromParent(true);
  release();
}

Form* UIFactory::showCongratulationForm(int subMenuId) {
  return show<CongratulationForm>(WINDOW_CONGRATULATION, subMenuId);
}
