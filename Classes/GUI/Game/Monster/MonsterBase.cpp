/*
 * Wears a blemish away hit by hit and hands the finished one to its tool for removal. A hit enters
 * through onHitStart, which records the tool, lowers the remaining count and may start an
 * animation on the image. The counted processes end in onHitComplete, which acts once the count is
 * used up; the complete process skips the count and goes to onComplete. Follow-up calls are queued
 * as actions on the widget, while hit animations run on the image under one tag that blocks
 * overlapping hits.
 */
#include "GUI/Game/Monster/MonsterBase.h"

#include <algorithm>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "ui/ImageView.h"

namespace {

// Seconds, shared by the shrink, fade and drop hits and by each half of the pop-up.
constexpr float kStepDuration = 0.5f;
constexpr float kFlyAwayDuration = 0.25f;
constexpr float kCompleteDelay = 0.5f;
const reef::Vec2 kDropOffset(0, -150);
const reef::Vec2 kFlyAwayOffset(-80, 0);
constexpr float kSlideAwayDuration = 2.0f;
const reef::Vec2 kSlideAwayOffset(0, -20);

}  // namespace

// A null record is tolerated here, with no hits to take; init() then fails on it.
MonsterBase::MonsterBase(const Monster* record)
    : m_pMonster(record), m_nRemainingHits(record ? record->doneNum : 0) {}

MonsterBase::~MonsterBase() {
  // Iterates over a copy, so the loop stays valid even if a tool calls detachItem() while it
  // forgets this blemish.
  const std::vector<ItemBase*> tools = m_attachedItems;
  for (ItemBase* tool : tools) tool->forgetMonster(this);
}

bool MonsterBase::init() {
  if (!BaseControl::init() || !m_pMonster) return false;
  if (m_pMonster->defaultPic != "NA") {
    m_pImage = reef::ui::ImageView::create(m_pMonster->defaultPic);
    if (!m_pImage) return false;
    addChild(m_pImage);
    m_pImage->setPosition({0, 0});
    m_pImage->setVisible(m_pMonster->visible != 0);
    m_pImage->setRotation(static_cast<float>(m_pMonster->rotation));
    // The record holds the scale in tenths: 10 gives 1.0, 15 gives 1.5.
    m_pImage->setScale(static_cast<float>(m_pMonster->scale) / 10.0f);
  }
  // With the picture "NA" there is no image: the size is zero and acceptHit() refuses every hit.
  setContentSize(m_pImage ? m_pImage->getContentSize() : reef::Size());
  return true;
}

EGameMonsterType MonsterBase::getMonsterType() const {
  return m_pMonster ? static_cast<EGameMonsterType>(m_pMonster->type) : MONSTER_TYPE_NONE;
}

bool MonsterBase::hasPaintingBoard() const {
  return m_pMonster && m_pMonster->graphicsBoardMode != BOARD_MODE_NONE;
}

void MonsterBase::attachItem(ItemBase* tool) {
  if (tool && std::find(m_attachedItems.begin(), m_attachedItems.end(), tool) == m_attachedItems.end()) {
    m_attachedItems.push_back(tool);
  }
}

void MonsterBase::detachItem(ItemBase* tool) {
  std::erase(m_attachedItems, tool);
  // Queued calls read m_pItem only when they run, so clearing it here keeps them off a detached
  // tool.
  if (m_pItem == tool) m_pItem = nullptr;
}

bool MonsterBase::acceptHit(ItemBase* tool) {
  if (!m_pImage) return false;
  m_pItem = tool;
  return tool != nullptr;
}

bool MonsterBase::isHitAnimationRunning() const {
  return m_pImage && m_pImage->getActionByTag(kHitActionTag) != nullptr;
}

bool MonsterBase::isAnimatedHitIgnored(int32_t remainingBefore) const {
  return isHitAnimationRunning() || (m_bHitAnimated && remainingBefore == 0);
}

void MonsterBase::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  // The count before this hit; the cases below compare n, not the lowered member, so n == 1 is the
  // last hit.
  const int32_t n = m_nRemainingHits;
  // Relies on the enum keeping the animated processes contiguous from shrink to fly away.
  const bool animated = process >= HIT_PROCESS_SHRINK && process <= HIT_PROCESS_FLY_AWAY;
  if (animated && isAnimatedHitIgnored(n)) return;

  auto complete = [this] { return reef::CallFunc::create([this] { onHitComplete(); }); };
  switch (process) {
    case HIT_PROCESS_COMPLETE:
      runOnNextStep([this] { onComplete(); });
      return;
    case HIT_PROCESS_COUNT:
      --m_nRemainingHits;
      if (n > 0) runOnNextStep([this] { onHitComplete(); });
      return;
    case HIT_PROCESS_SHRINK: {
      --m_nRemainingHits;
      if (n < 1) return;
      // With DoneNum 4 the successive targets are 0.75, 0.5, 0.25 and 0.
      const float scale = m_pMonster->doneNum > 0 ? static_cast<float>(n - 1) / m_pMonster->doneNum : 0.0f;
      runHitAnimation(reef::ScaleTo::create(kStepDuration, scale), complete());
      return;
    }
    case HIT_PROCESS_FADE:
      --m_nRemainingHits;
      if (n < 1) return;
      runHitAnimation(reef::FadeTo::create(kStepDuration, opacityForHits(n - 1)), complete());
      return;
    case HIT_PROCESS_DROP:
      --m_nRemainingHits;
      if (n < 1) return;
      // The move is relative, so each hit lowers the image by another 150.
      runHitAnimation(reef::EaseAction::create(reef::MoveBy::create(kStepDuration, kDropOffset),
                                               reef::easing::Curve::ExponentialIn),
                      complete());
      return;
    case HIT_PROCESS_FLY_AWAY:
      --m_nRemainingHits;
      // Earlier hits only count down; the last one alone moves the image.
      if (n != 1) return;
      runHitAnimation(reef::Spawn::create(reef::MoveBy::create(kFlyAwayDuration, kFlyAwayOffset),
                                          reef::ScaleTo::create(kFlyAwayDuration, 0.0f)),
                      complete());
      return;
    default:
      return;
  }
}

// Reached after each counted hit, but does nothing while hits remain. The pending flag keeps a
// second call from queuing another removal.
void MonsterBase::onHitComplete() {
  if (m_nRemainingHits > 0) return;
  if (m_pImage) m_pImage->setVisible(false);
  if (m_bRemovalPending) return;
  m_bRemovalPending = true;
  runOnNextStep([this] {
    if (m_pItem) m_pItem->removeHitMonster(this);
  });
}

void MonsterBase::onComplete() {
  if (m_pImage) m_pImage->setVisible(false);
  if (!m_pItem) return;
  // The type, not the tool: the reward must not depend on the tool still being there.
  const EGameItemType type = m_pItem->getType();
  // The delay runs on this widget, not on the tool, and the player is looked up only when it ends.
  runAction(reef::Sequence::create(reef::DelayTime::create(kCompleteDelay), reef::CallFunc::create([type] {
                                     if (Player* player = ::player()) {
                                       player->setItemUse(type, ITEM_USE_DONE);
                                     }
                                   })));
  m_pItem->TouchEnd();
}

// Needs an image, which callers ensure through acceptHit(). A lone animation is wrapped in a
// sequence too, so the tag is set the same way.
void MonsterBase::runHitAnimation(reef::FiniteTimeAction* animation, reef::FiniteTimeAction* then) {
  reef::Sequence* sequence = then ? reef::Sequence::create(animation, then)
                                  : reef::Sequence::create(std::vector<reef::FiniteTimeAction*>{animation});
  sequence->setTag(kHitActionTag);
  m_pImage->runAction(sequence);
  m_bHitAnimated = true;
}

void MonsterBase::runOnNextStep(std::function<void()> call) {
  runAction(reef::CallFunc::create(std::move(call)));
}

// Scale, rotation and the remaining hits are left as they are.
void MonsterBase::resetImage(bool keepShown) {
  if (m_pImage) {
    m_pImage->setPosition({0, 0});
    m_pImage->setVisible(false);
    m_pImage->setOpacity(255);
  }
  if (!keepShown) m_bShown = false;
}

// Growth starts at the image's current scale, so the caller must set 0 first for a full pop-up.
reef::FiniteTimeAction* MonsterBase::popUpAction() {
  return reef::Sequence::create(reef::ScaleTo::create(kStepDuration, 1.2f),
                                reef::ScaleTo::create(kStepDuration, 1.0f));
}

reef::FiniteTimeAction* MonsterBase::slideAwayAction() {
  // Leaves the image transparent and 20 lower; resetImage() restores both.
  return reef::Spawn::create(reef::FadeOut::create(kSlideAwayDuration),
                             reef::MoveBy::create(kSlideAwayDuration, kSlideAwayOffset));
}

uint8_t MonsterBase::opacityForHits(int32_t remaining) const {
  // A blemish hit more often than its DoneNum stays transparent.
  if (remaining <= 0 || m_pMonster->doneNum <= 0) return 0;
  // Multiplies before dividing to keep the integer steps: DoneNum 3 gives 170, 85, then 0. The cap
  // covers a count above DoneNum.
  return static_cast<uint8_t>(std::min(255, remaining * 255 / m_pMonster->doneNum));
}

// Flips the sign and keeps the size, so a second call undoes the first.
void MonsterBase::mirrorImage() {
  if (m_pImage) m_pImage->setScaleX(-m_pImage->getScaleX());
}

const ItemSubMenu* MonsterBase::subMenuEntry(int subMenuId) {
  Player* player = ::player();
  ItemSubMenuList* entries = player ? player->getItemSubMenuList() : nullptr;
  return entries ? entries->getItemSubMenuByID(subMenuId) : nullptr;
}
