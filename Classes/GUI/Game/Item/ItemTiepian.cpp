/*
 * Takes the patch tool from hit to release. onTriggerMonster puts it in the hitting state,
 * TouchEnd settles completion and picks one of two ways back, and ItemShowImg restores the tool at
 * its home spot and lets it grow. m_nState decides the way: after a hit the tool goes home at
 * once, otherwise it falls first.
 */
#include "GUI/Game/Item/ItemTiepian.h"

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"

namespace {

const reef::Vec2 kFallOffset(0, -100);
constexpr float kGrowDuration = 0.5f;

// Built anew at each call, because an action drives one node at a time and both the tool and its
// animation node fall.
reef::FiniteTimeAction* fall() {
  return reef::Spawn::create(reef::MoveBy::create(ItemTiepian::kFallDuration, kFallOffset),
                             reef::FadeOut::create(ItemTiepian::kFallDuration));
}

}  // namespace

bool ItemTiepian::init() {
  if (!ItemBase::init()) return false;
  if (m_pAniNode) m_pAniNode->setScale(m_pAniNode->getScale() * kAnimationScale);
  registerHitAnimationEnd();
  return true;
}

bool ItemTiepian::onTriggerMonster() {
  // A spot already showing its patch is passed over, and the state stays as it was.
  if (m_pCurrMonster && m_pCurrMonster->getMonsterVisual()) return false;
  m_nState = kStateHitting;
  onItemHit();
  markUsed();
  return false;
}

void ItemTiepian::TouchEnd() {
  if (getItemUse() != ITEM_USE_DONE &&
      allMonsters([](const MonsterBase* m) { return m->getProgress() != 0; })) {
    setItemUse(ITEM_USE_DONE);
  }
  onItemRelease();
  m_bReleased = true;
  if (m_nState == kStateHitting || m_nState == kStateHitApplied) {
    ItemShowImg();
  } else {
    playItemSound(ITEM_SOUND_DROP);
    m_pItemImage->stopAllActions();
    // No grab during the fall: ItemShowImg gives touch back after 0.5 s, and the growth then takes
    // another 0.5 s.
    m_pItemImage->setTouchEnabled(false);
    runItemAction(m_pItemImage.get(),
                  reef::Sequence::create(fall(), reef::CallFunc::create([this] { ItemShowImg(); })));
    runItemAction(m_pAniNode.get(), fall());
  }
  m_nState = kStateIdle;
}

void ItemTiepian::ItemShowImg() {
  // A call that comes before the release leaves the tool where it is.
  if (!m_bReleased) return;
  m_pItemImage->setTouchEnabled(true);
  // Undoes the fall, which left the tool 100 units lower and fully faded.
  m_pItemImage->setPosition(m_homePos);
  m_pItemImage->setOpacity(255);
  m_pItemImage->setScale(0.0f);
  runItemAction(m_pItemImage.get(), reef::ScaleTo::create(kGrowDuration, 1.0f));
  if (m_pBaseImage) m_pBaseImage->setVisible(false);
  if (m_pAniNode) {
    stopTaggedActions(m_pAniNode.get(), kItemActionTag);
    m_pAniNode->setOpacity(255);
    m_pAniNode->setPosition(m_homePos);
    m_pAniNode->setVisible(false);
  }
}

void ItemTiepian::RefreshItemAndMonsterImage(int subMenuId) {
  Player* player = ::player();
  const ItemSubMenu* entry = player && player->getItemSubMenuList()
                                 ? player->getItemSubMenuList()->getItemSubMenuByID(subMenuId)
                                 : nullptr;
  if (!entry) {
    REEF_LOG_ERROR("tool %d: no sub-menu entry %d", m_eType, subMenuId);
    return;
  }
  m_pItemImage->loadTexture(entry->icon);
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) {
    if (!monster->hasPaintingBoard()) monster->ChangeMonsterImage(subMenuId);
  }
  if (m_pAniNode) {
    if (auto* image = dynamic_cast<reef::ui::ImageView*>(m_pAniNode->getChildByName("Image_1"))) {
      image->loadTexture(entry->image);
    }
  }
}
