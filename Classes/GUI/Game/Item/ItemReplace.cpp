/*
 * Carries a sub-menu choice to its target. RefreshItemAndMonsterImage looks the entry up in the
 * player's list, marks the tool done and then routes the entry by tool type: head pieces, eyes and
 * hair go straight to the heroine's hooks, tool 48 toggles a particle effect, and what is not
 * handled there goes to the blemishes through replaceMonsters. The touch handlers only log.
 */
#include "GUI/Game/Item/ItemReplace.h"

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Item/PersonboyToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/UIManager.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace {

// The boy's own back cape goes with cape entries e + 8.
constexpr int kBoyBackCapeRecord = 128;
constexpr int kBackCapeOffset = 8;

}  // namespace

void ItemReplace::TouchBegin() { REEF_LOG_DEBUG("ItemReplace::TouchBegin\n"); }

void ItemReplace::TouchMove() { REEF_LOG_DEBUG("ItemReplace::TouchMove\n"); }

void ItemReplace::TouchEnd() { REEF_LOG_DEBUG("ItemReplace::TouchEnd\n"); }

void ItemReplace::RefreshItemAndMonsterImage(int subMenuId) {
  Player* player = ::player();
  const ItemSubMenu* entry = player && player->getItemSubMenuList()
                                 ? player->getItemSubMenuList()->getItemSubMenuByID(subMenuId)
                                 : nullptr;
  if (!entry) {
    REEF_LOG_ERROR("tool %d: no sub-menu entry %d", m_eType, subMenuId);
    return;
  }
  playItemSound(ITEM_SOUND_TRIGGER);
  // The tool counts as done from the choice itself, even when no form is there to show the result;
  // an unknown entry has already returned above and completes nothing.
  setItemUse(ITEM_USE_DONE);

  // While no heroine form is registered, these types fall through to replaceMonsters instead of
  // stopping here.
  if (PersonToolHooks* person = personHooks()) {
    if (m_eType == ITEM_TYPE_REPLACE_37 || m_eType == ITEM_TYPE_REPLACE_38) {
      // Shown first: the heroine shows her head piece only while it is shown,
      // so the first crown or clip chosen would otherwise stay hidden.
      player->headwearShown = true;
      person->RefreshToushi(entry->image);
      return;
    }
    if (m_eType == ITEM_TYPE_REPLACE_21) {
      person->RefreshEyeBall(entry->image);
      return;
    }
    if (m_eType == ITEM_TYPE_REPLACE_20) {
      person->RefreshHairAni(entry->image, entry->itemImage);
      return;
    }
  }
  if (m_eType == ITEM_TYPE_REPLACE_48) togglePhotoEffect(subMenuId);
  replaceMonsters(*entry, subMenuId);
}

void ItemReplace::togglePhotoEffect(int subMenuId) {
  // Entry 202 gives index 1, the second path; 200 gives -1 and 205 gives 4, the length of the
  // table, so both are refused before the array is read.
  const int index = subMenuId - kFirstPhotoEffect;
  if (index < 0 || index >= static_cast<int>(std::size(kPhotoEffects))) {
    REEF_LOG_ERROR("tool %d: entry %d is no photo effect", m_eType, subMenuId);
    return;
  }
  reef::Node* stage = nullptr;
  reef::Vec2 position;
  int order = 1;
  if (subMenuId == kHeroinePhotoEffect) {
    PersonToolHooks* person = personHooks();
    stage = person ? person->getnode() : nullptr;
    position = {300, 0};
    order = 3;
  } else {
    // The prop layer is its own background node.
    stage = UIManager::instance()->findForm(WINDOW_LIZI);
    position = {300, reef::Director::instance().getWinSize().height};
  }
  if (!stage) return;
  // The sub-menu id doubles as the child's tag, which is how a second choice of the same effect
  // finds the first one and takes it away.
  if (reef::Node* shown = stage->getChildByTag(subMenuId)) {
    stage->removeChild(shown, true);
    return;
  }
  reef::ParticleSystem* particles = reef::ParticleSystem::create(kPhotoEffects[index]);
  if (!particles) return;
  particles->setPosition(position);
  stage->addChild(particles, order, subMenuId);
}

void ItemReplace::replaceMonsters(const ItemSubMenu& entry, int subMenuId) {
  const bool takesOff =
      subMenuId == kTakeOffEntry && (m_eType == ITEM_TYPE_REPLACE_35 || m_eType == ITEM_TYPE_REPLACE_36 ||
                                     m_eType == ITEM_TYPE_REPLACE_39 || m_eType == ITEM_TYPE_REPLACE_41);
  const bool bySlot = m_eType >= ITEM_TYPE_REPLACE_39 && m_eType <= ITEM_TYPE_REPLACE_42;
  // A copy, so that the loop stays valid should m_monsters change while a blemish is handled.
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) {
    // Hidden before the tests below, so a blemish whose piece is only taken off loses its picture
    // too.
    if (monster->getImage()) monster->getImage()->setVisible(false);
    if (takesOff || monster->hasPaintingBoard()) continue;
    if (bySlot && entry.flag != monster->getMonster()->flag) continue;
    if (m_eType >= ITEM_TYPE_REPLACE_44 && m_eType <= ITEM_TYPE_REPLACE_47) {
      if (PersonboyToolHooks* boy = personboyHooks()) {
        if (m_eType == ITEM_TYPE_REPLACE_44) boy->setBoypijianVisble(false);
        if (m_eType == ITEM_TYPE_REPLACE_45) boy->setBoyShangyiVisble(false);
        if (m_eType == ITEM_TYPE_REPLACE_46) boy->setBoyKuziVisble(false);
        if (m_eType == ITEM_TYPE_REPLACE_47) boy->setBoyXieVisble(false);
      }
    }
    // One call serves the heroine as a whole, so the first blemish with a matching flag ends the
    // loop.
    if (m_eType == ITEM_TYPE_REPLACE_42) {
      if (PersonToolHooks* person = personHooks()) person->RefreshYuWeiAni(subMenuId);
      return;
    }
    const bool backCape = m_eType == ITEM_TYPE_REPLACE_44 && monster->getMonster()->id == kBoyBackCapeRecord;
    monster->ChangeMonsterImage(backCape ? subMenuId + kBackCapeOffset : subMenuId);
  }
}
