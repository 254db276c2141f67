/*
 * Runs the play loop the rooms share: a touched tool becomes the current one, spends its
 * consumable, is dragged and, if it has variants, opens the sub-menu listing them. Tapping a
 * variant either applies it to the current tool and tests it against the customer's wish, or
 * stores its id and opens an unlock popup. The popup's outcome arrives later, as a notification or
 * a failure callback, and pendingSubMenuItemId links the two. A derived room fills itemTable and
 * the widget pointers after init; the handlers test them for null, so a room may leave some out.
 */
#include "GUI/Game/GameForm.h"

#include <cstdlib>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/BuyTipForm.h"
#include "GUI/FormTable.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/RoomTable.h"
#include "GUI/Game/SubMenuList.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/VideoForm.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

// Gives null without a profile, without its sub-menu list or, through the lookup, for an id that
// has no record, so callers test the result before reading it.
const ItemSubMenu* subMenuRecord(int id) {
  Player* profile = player();
  return profile && profile->getItemSubMenuList() ? profile->getItemSubMenuList()->getItemSubMenuByID(id)
                                                  : nullptr;
}

void playSound(RES_SOUND_ID id) { SoundManage::instance()->playSound(id, false); }

// Entries of the photo room's effects go to the effect tool, those of its
// backdrops to the backdrop tool, whichever tool was touched last.
constexpr int kEffectTool = ITEM_TYPE_REPLACE_48;
constexpr int kBackdropTool = ITEM_TYPE_TOOL_43;

}  // namespace

// Each observer captures the raw `this`, so the registration must not outlast the form; the
// destructor takes all five off together.
GameForm::GameForm(WINDOW_ID id) : Form(id) {
  notify::observe(this, notify::kWatchVideo, [this](reef::Ref* object) { FinishWatchVideo(object); });
  notify::observe(this, notify::kWatchVideoGift,
                  [this](reef::Ref* object) { FinishWatchVideoBaoXiang(object); });
  notify::observe(this, notify::kRoomResult, [this](reef::Ref* object) { turnToJiesuanForm(object); });
  notify::observe(this, notify::kItemBought, [this](reef::Ref* object) { afterBuyItemSuccessFunc(object); });
  notify::observe(this, notify::kNoVideo, [this](reef::Ref* object) { onupdateIcon(object); });
}

GameForm::~GameForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

void GameForm::onEnter() { Form::onEnter(); }

void GameForm::onExit() { Form::onExit(); }

bool GameForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  // A new room (or the same one started again) wears none of its variants yet.
  if (Player* profile = player()) profile->missionItemApplied = false;
  menuControl = MenuControl::create();
  // A missing menu bar does not fail init. That is why later uses of menuControl test it first.
  if (menuControl) {
    addChild(menuControl, form_order::kMenuBar);
    // The room's row says which of the bar's buttons it does without.
    const RoomEntry* room = roomForForm(m_windowId);
    // A form without a row in the room table keeps the page buttons; a row has to ask for them to
    // be hidden.
    const bool pageButtons = !room || !room->hidesPageButtons;
    menuControl->setRightBtnVisible(pageButtons);
    menuControl->setLeftBtnVisible(false);
    if (room && room->hidesCommonPanel) menuControl->setCommonPanelVisible(false);
    if (room && room->switchButton == RoomSwitchButton::kToDress) menuControl->setToDressBtnVisible(true);
    if (room && room->switchButton == RoomSwitchButton::kToMakeup) menuControl->setToMakeupBtnVisible(true);
  }
  return true;
}

reef::Node* GameForm::getPictureRender() { return nullptr; }
void GameForm::LeftBtnCallBackFunc() {}
void GameForm::RightBtnCallBackFunc() {}
void GameForm::showTips() {}
void GameForm::hideTips() {}
void GameForm::refreshjindutiaoForItem() {}
// Has to stay harmless: onSubMenuItemTouchListener calls it for every usable entry in every room,
// and only a room that overrides it reacts.
void GameForm::RefreshBackgroundImage(int) {}
void GameForm::TurnToJiesuanFormFuc() {}

bool GameForm::onTouchBeginListener(reef::Touch*, reef::Event*) { return false; }

void GameForm::onTouchMoveListener(reef::Touch*, reef::Event*) {}

void GameForm::onTouchEndListener(reef::Touch*, reef::Event*) {}

void GameForm::listenForSwipes(reef::Node* owner) {
  if (!owner) return;
  auto* listener = reef::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](reef::Touch* touch, reef::Event* event) {
    return onTouchBeginListener(touch, event);
  };
  listener->onTouchMoved = [this](reef::Touch* touch, reef::Event* event) {
    onTouchMoveListener(touch, event);
  };
  listener->onTouchEnded = [this](reef::Touch* touch, reef::Event* event) {
    onTouchEndListener(touch, event);
  };
  // Copies the handler assigned just above, so it must come after that assignment. A cancelled
  // swipe then finishes like a lifted finger.
  listener->onTouchCancelled = listener->onTouchEnded;
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, owner);
}

// The range test keeps a stray widget tag from indexing outside the table. A type inside the range
// still gives null when the room built no such tool.
ItemBase* GameForm::getItem(int type) const {
  return type >= 0 && type < kItemTypeCount ? itemTable[type] : nullptr;
}

PersonLayer* GameForm::personForm() {
  return dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON));
}

void GameForm::runRoleExpression(ERoleExpression expression) {
  if (PersonLayer* person = personForm()) person->setPersonExpression(expression);
}

void GameForm::stopRoleExpression() { runRoleExpression(EXPRESSION_NORMAL); }

// ---- tools ----

void GameForm::onItemTouchListener(reef::Ref* sender, TouchType type) {
  auto* image = dynamic_cast<reef::Node*>(sender);
  if (!image) return;
  const int toolType = image->getTag();
  ItemBase* tool = getItem(toolType);
  // Recorded for every touch event, even when the tag has no tool in this room.
  if (Player* profile = player()) profile->lastItemType = toolType;
  // Reordering happens only when the tool changes: the old one drops to -10 and the new one rises
  // to 10. The stream of Moved events for one tool therefore leaves the order alone.
  if (currentItem && currentItem != tool) currentItem->setOrder(-10);
  if (tool && currentItem != tool) tool->setOrder(10);
  currentItem = tool;
  if (!currentItem) return;

  switch (type) {
    case TouchType::Ended:
    case TouchType::Cancelled:
      // The face and tips are reset even if the press was refused, while TouchEnd needs
      // isDragging, which is set only by an accepted press. A tool thus gets no TouchEnd without a
      // TouchBegin.
      stopRoleExpression();
      hideTips();
      if (isDragging) {
        isDragging = false;
        currentItem->TouchEnd();
      }
      break;
    case TouchType::Moved:
      if (isDragging) currentItem->TouchMove();
      break;
    case TouchType::Began: {
      playSound(SoundMapping::SOUND_EFFECT_DIANJI);
      // The unit is taken once per press, before anything visible starts. When none is left the
      // return skips the expression, tips, sub-menu and drag, though the tool has already become
      // the current one.
      if (!JudgeItemLoopUse(static_cast<EGameItemType>(toolType))) return;
      const Item* record = currentItem->getItem();
      // The record's number is cast straight to the enum, so the item data and ERoleExpression
      // must keep the same numbering.
      if (record) runRoleExpression(static_cast<ERoleExpression>(record->roleAniType));
      showTips();
      isDragging = true;
      if (record && record->isMultiple == 1) {
        RefreshSubMenu(record->iconResIds);
      } else {
        // Puts away the variants of the tool used before, which would otherwise stay open and be
        // applied to this one.
        setSubMenuStatus(false);
      }
      currentItem->TouchBegin();
      break;
    }
  }
}

// Without a profile there is nothing to count, so the tool may be used. The gauges are refreshed
// after the unit is taken, so that a room's override draws the reduced amount.
bool GameForm::JudgeItemLoopUse(EGameItemType type) {
  Player* profile = player();
  if (profile && !profile->useConsumable(type)) return false;
  refillSparkle = false;
  refreshjindutiaoForItem();
  return true;
}

// ---- the sub-menu ----

void GameForm::setSubMenuStatus(bool visible) {
  if (subMenuPanel) subMenuPanel->setVisible(visible);
}

void GameForm::addBadge(reef::ui::Widget* entry, bool video) { SubMenuList::addBadge(entry, video); }

// Built anew on each call so that the profile and the availability of videos are current. Callers
// check subMenuList first, as it is handed over unchecked.
SubMenuList GameForm::subMenu() const {
  return SubMenuList(subMenuList, player(), SupSDK::instance()->canPlayVideo());
}

void GameForm::RefreshSubMenu(const std::vector<int>& subMenuIds) {
  if (!subMenuPanel || !subMenuList) {
    REEF_LOG_ERROR("GameForm %d: no sub-menu panel or list to fill", m_windowId);
    return;
  }
  subMenuPanel->setVisible(true);
  auto* templ = dynamic_cast<reef::ui::Widget*>(reef::ui::seekNodeByName(subMenuPanel, kTemplateName));
  if (!templ) {
    // Without the template no entry can be built. The previous tool's entries are removed so that
    // they cannot be tapped under the new tool.
    subMenuList->removeAllChildren(true);
    REEF_LOG_ERROR("GameForm %d: the sub-menu has no %s", m_windowId, kTemplateName);
    return;
  }
  Player* profile = player();
  const RoomEntry* room = profile ? roomEntry(profile->currentRoom) : nullptr;
  // The room's own gap between entries is used when its row is known, otherwise 5. Every entry
  // reports to onSubMenuItemTouchListener, which reads the sub-menu id from its tag.
  subMenu().fill(subMenuIds, *templ, room ? room->subMenuGap : 5.0f,
                 [this](reef::Ref* s, TouchType t) { onSubMenuItemTouchListener(s, t); });
}

void GameForm::onSubMenuItemTouchListener(reef::Ref* sender, TouchType type) {
  auto* entry = dynamic_cast<reef::Node*>(sender);
  if (!entry) return;
  if (type == TouchType::Began) {
    sup::SupActions::ButtonAction(entry);
    playSound(SoundMapping::SOUND_EFFECT_DIANJI);
    return;
  }
  if (type != TouchType::Ended) return;
  const int id = entry->getTag();
  // A locked entry stops here with its popup open. It is applied later by afterBuyItemSuccessFunc
  // if bought, or by a new tap once a video has unlocked it.
  if (!JudgeSubmenuItemBuy(id)) return;
  // Comes before the currentItem test, so a backdrop can be changed although no tool has been
  // touched yet.
  RefreshBackgroundImage(id);
  if (!currentItem) return;
  // The id decides the tool: tapping 165 makes the backdrop tool current even if the effect tool
  // was touched last. If the room has no such tool, the current one stays.
  if (id >= 201 && id <= 204) {
    if (ItemBase* effects = getItem(kEffectTool)) currentItem = effects;
  } else if (id >= 164 && id <= 167) {
    if (ItemBase* backdrops = getItem(kBackdropTool)) currentItem = backdrops;
  }
  // Read after the switch above, so the wish is checked against the tool that really receives the
  // entry.
  const int toolType = currentItem->getType();
  // Praise is drawn only for a choice that misses the wish; a hit already plays the laugh, and two
  // voices would overlap.
  if (!checkMission(id, toolType)) SelectSubMenuRandomPlaySound();

  if (toolType == ITEM_TYPE_TIEPIAN_13 || toolType == ITEM_TYPE_TIEPIAN_14) {
    // The two patch tools share one sub-menu.
    for (int type : {ITEM_TYPE_TIEPIAN_13, ITEM_TYPE_TIEPIAN_14}) {
      if (ItemBase* patch = getItem(type)) patch->RefreshItemAndMonsterImage(id);
    }
    return;
  }
  if (toolType == ITEM_TYPE_REPLACE_40) {
    // The default dress has to go before this tool's variant is drawn on the heroine.
    if (PersonLayer* person = personForm()) person->hideDefaultDress();
  }
  currentItem->RefreshItemAndMonsterImage(id);
}

// Remembers in missionItemType which tool wears the wish. If entry 120 is the wish and goes on
// tool 5, a later 121 on tool 5 withdraws the tick, while any other entry on tool 6 leaves it. The
// initial -1 matches no slot of the tool table, so nothing is withdrawn before a first hit.
bool GameForm::checkMission(int subMenuId, int toolType) {
  Player* profile = player();
  if (profile && subMenuId == profile->missionItemId) {
    playSound(SoundMapping::SOUND_HAHAHA);
    profile->missionItemApplied = true;
    missionItemType = toolType;
    if (PersonLayer* person = personForm()) {
      person->isShowDuihao(true);
      // Her wish came true: the laugh above is her voice.
      if (person->getReactions()) person->getReactions()->play(HeroineReaction::Happy, false);
    }
    return true;
  }
  // Another variant of the tool that wore the requested one replaces it.
  if (profile && missionItemType == toolType) {
    profile->missionItemApplied = false;
    if (PersonLayer* person = personForm()) person->isShowDuihao(false);
  }
  return false;
}

void GameForm::SelectSubMenuRandomPlaySound() {
  constexpr double kRandScale = 2147483648.0;
  // rand() is at most 2^31 - 1, so the quotient stays below 1 and the cast gives 0 or 1. A
  // quotient of 0.75 gives 1 here, and the same value below would give voice 3.
  const int speak = static_cast<int>(std::rand() / kRandScale * 2);
  if (speak != 1) return;
  const int voice = static_cast<int>(std::rand() / kRandScale * 4);
  // Relies on four consecutive sound ids starting at SOUND_LOOKING_GOOD, since voice runs from 0
  // to 3.
  playSound(static_cast<RES_SOUND_ID>(SoundMapping::SOUND_LOOKING_GOOD + voice));
}

// ---- unlocking ----

bool GameForm::showUnlockPopup(Form* popup) {
  if (!popup) return false;
  if (reef::Scene* scene = reef::Director::instance().getRunningScene()) {
    scene->addChild(popup, form_order::kPopup);
  }
  return true;
}

void GameForm::setUnlockFailureCall(Form* popup) {
  // Through the window id, not a pointer: the popup may outlive the form.
  auto clearPending = [id = m_windowId] {
    if (auto* form = dynamic_cast<GameForm*>(UIManager::instance()->findForm(id))) form->resetSubmenuItemID();
  };
  // The popup is one of two unrelated forms; the cast that does not fit gives null and is skipped.
  if (auto* buyTip = dynamic_cast<BuyTipForm*>(popup)) buyTip->setFailureCall(clearPending);
  if (auto* video = dynamic_cast<VideoForm*>(popup)) video->setFailureCall(clearPending);
}

bool GameForm::JudgeSubmenuItemBuy(int subMenuId) {
  const SubMenuList::Unlock need =
      SubMenuList::unlockNeeded(player(), subMenuId, SupSDK::instance()->canPlayVideo());
  if (need == SubMenuList::Unlock::kOpen) return true;
  // Stored before the popup exists, because the purchase and video notifications do not tell this
  // form which entry they are for.
  pendingSubMenuItemId = subMenuId;
  // The popup's failure callback (declined, too little gold, no video) clears the pending id.
  const ItemSubMenu* record = subMenuRecord(subMenuId);
  Form* popup = need == SubMenuList::Unlock::kVideo
                    ? UIFactory::instance()->showVideoForm(0, subMenuId)
                    : UIFactory::instance()->showBuyTipForm(record ? record->price : 0, subMenuId);
  if (popup) setUnlockFailureCall(popup);
  showUnlockPopup(popup);
  return false;
}

void GameForm::clearBadge(int subMenuId) {
  if (subMenuList) subMenu().clearBadge(subMenuId);
}

void GameForm::FinishWatchVideo(reef::Ref*) {
  // The notification reaches every observing form; one that waits for no entry has -1 here and
  // ignores it.
  if (pendingSubMenuItemId == -1) return;
  // Only unlocks the entry and removes its badge. Unlike a purchase, it does not put the variant
  // on the tool.
  if (Player* profile = player()) profile->SetVideoSubMenuItemStatusByID(pendingSubMenuItemId, true);
  clearBadge(pendingSubMenuItemId);
  pendingSubMenuItemId = -1;
}

void GameForm::afterBuyItemSuccessFunc(reef::Ref*) {
  if (pendingSubMenuItemId == -1) return;
  const int id = pendingSubMenuItemId;
  // Cleared before any early return below, so a repeated notification finds nothing pending and
  // cannot handle the same purchase twice.
  pendingSubMenuItemId = -1;
  Player* profile = player();
  const ItemSubMenu* record = subMenuRecord(id);
  if (!profile || !record) return;
  // An entry normally belongs to the room on its record. Tool 37 is the exception: in the dress
  // room its entries count whatever room they are recorded under.
  const bool belongs =
      record->room == profile->currentRoom ||
      (currentItem && currentItem->getType() == ITEM_TYPE_REPLACE_37 && profile->currentRoom == ROOM_DRESS);
  bool bought = false;
  // Ownership is tested before buying, and the short circuit means an entry already owned is not
  // charged again.
  if (belongs) {
    // One write spends the price and owns the entry; the menu bar follows the notification.
    bought = profile->GetSubMenuItemStatusByID(id) || profile->buySubMenuItem(id, record->price);
    if (bought) {
      clearBadge(id);
      Form* congratulation = UIFactory::instance()->showCongratulationForm(id);
      showUnlockPopup(congratulation);
    } else {
      // Not paid for, so not shown either.
      REEF_LOG_ERROR("GameForm: entry %d was confirmed without the gold for it", id);
      return;
    }
  }
  const RoomEntry* room = roomEntry(profile->currentRoom);
  // In a room with a backdrop panel the entry goes to the backdrop rather than to the current
  // tool's image.
  if (room && room->backdropPanel) {
    RefreshBackgroundImage(id);
  } else if (currentItem) {
    const int toolType = currentItem->getType();
    if (toolType == ITEM_TYPE_TIEPIAN_13 || toolType == ITEM_TYPE_TIEPIAN_14) {
      for (int type : {ITEM_TYPE_TIEPIAN_13, ITEM_TYPE_TIEPIAN_14}) {
        if (ItemBase* patch = getItem(type)) patch->RefreshItemAndMonsterImage(id);
      }
    } else if (bought) {
      currentItem->RefreshItemAndMonsterImage(id);
    }
    // Applied at once, so the customer's wish counts as if it had been tapped.
    if (bought) checkMission(id, toolType);
  }
}

void GameForm::onupdateIcon(reef::Ref*) { RefreshIcon(); }

// Runs when a notification says no video can be played, so entries on screen change their badges
// without the sub-menu being rebuilt. Tools without variants have nothing to update.
void GameForm::RefreshIcon() {
  if (!currentItem || !subMenuList) return;
  const Item* record = currentItem->getItem();
  if (!record || record->isMultiple == 0) return;
  subMenu().refreshVideoBadges(record->iconResIds);
}

// ---- page dots and the request bubble ----

namespace {

// Dots are found by tags 0 to pageCount - 1. With three pages and currentPage 1, dot 1 gets the
// lit image and dots 0 and 2 the unlit one; a missing dot is skipped.
void redrawDots(reef::ui::Layout* panel, int pageCount, int currentPage) {
  if (!panel) return;
  for (int i = 0; i < pageCount; ++i) {
    if (auto* dot = dynamic_cast<reef::ui::ImageView*>(panel->getChildByTag(i))) {
      dot->loadTexture(i == currentPage ? GameForm::kPageDotOn : GameForm::kPageDotOff);
    }
  }
}

}  // namespace

void GameForm::refreshStarStatusFunc() { redrawDots(pageDotPanel, pageCount, currentPage); }

void GameForm::rrefreshStarStatusFuncBoy() { redrawDots(pageDotPanelBoy, pageCount, currentPage); }

// The dots are redrawn first, so they follow the page even when there is no mission (-1). The
// bubble needs both the room and the page of the wished entry to match; turning to another page
// passes false and hides it.
void GameForm::refreshPaopaoStatus() {
  refreshStarStatusFunc();
  Player* profile = player();
  if (!profile || profile->missionItemId == -1) return;
  const ItemSubMenu* wish = subMenuRecord(profile->missionItemId);
  const bool here = profile->currentRoom == profile->missionRoom && wish && wish->page == currentPage;
  if (PersonLayer* person = personForm()) person->isShowPaoPao(here);
}
