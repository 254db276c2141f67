/*
 * Moves one tool through a drag, working on blemishes in two ways: a hit test that can lead to a
 * hit animation, and strokes on blemishes that have a painting board. init has to succeed first,
 * because the touch methods use m_pItemImage and m_pItem unchecked. TouchBegin sets m_nState to
 * dragged, a kind's onTriggerMonster may set it to hitting, the end of the hit animation applies
 * the hit, and release makes it idle again. m_bReleased separately decides whether ItemShowImg may
 * bring the still picture back. Tools and blemishes list each other, so links are made and cut on
 * both sides.
 */
#include "GUI/Game/Item/ItemBase.h"

#include <algorithm>

#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Item/PersonboyToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"
#include "actions/CallFunc.h"
#include "actions/EaseAction.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "ui/LayoutLoader.h"

namespace {

constexpr float kPaintSoundInterval = 1.0f;
constexpr const char* kPaintSoundKey = "ItemBase.paintSound";

}  // namespace

ItemBase::ItemBase(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
    : m_pItemImage(toolImage), m_pBaseImage(baseImage), m_eType(type) {}

// The image widgets belong to the room's layout and can outlive the tool, so everything that could
// call back into it is undone here: blemish links, the timeline's end call and the tagged actions.
// The loop walks a copy so that it stays valid should detaching lead back to forgetMonster.
ItemBase::~ItemBase() {
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) monster->detachItem(this);
  if (m_pTimeline && !m_hitAnimationName.empty()) m_pTimeline->removeAnimationEndCallFunc(m_hitAnimationName);
  // What the tool started on the widgets it drives calls back into it.
  for (reef::Node* node : {static_cast<reef::Node*>(m_pItemImage.get()), m_pAniNode.get()}) {
    stopTaggedActions(node, kGlideActionTag);
    stopTaggedActions(node, kItemActionTag);
  }
  if (m_pAniNode) m_pAniNode->removeFromParent(true);
  if (m_pIconCopy) m_pIconCopy->removeFromParent(true);
}

bool ItemBase::init() {
  if (!BaseControl::init()) return false;
  if (!m_pItemImage) {
    REEF_LOG_ERROR("tool %d: no tool image", m_eType);
    return false;
  }
  Player* profile = player();
  m_pItem = profile && profile->getItemList() ? profile->getItemList()->getItemByID(m_eType) : nullptr;
  if (!m_pItem) {
    REEF_LOG_ERROR("tool %d: no record in %s", m_eType, ConfigDataCenter::kItemFile);
    return false;
  }
  m_homePos = m_pItemImage->getPosition();
  reef::Node* bar = m_pItemImage->getParent();

  // A consumable leaves a picture of itself in the bar while it is dragged. The copy starts
  // hidden; ItemShowAni shows it and ItemShowImg hides it again.
  if (m_pItem->consumable) {
    m_pIconCopy = m_pItemImage->clone();
    if (m_pIconCopy) {
      // Only a picture left in place: touches belong to the tool image.
      m_pIconCopy->setTouchEnabled(false);
      m_pIconCopy->setPosition(m_homePos);
      m_pIconCopy->setVisible(false);
      if (bar) bar->addChild(m_pIconCopy.get(), m_pItemImage->getLocalZOrder());
    }
  }

  if (!m_pItem->aniIds.empty()) {
    // The hit slot's file supplies the one node and timeline that the touch, hit and release
    // animations all play on. Without that file the tool works with its still picture alone.
    const std::string file = profile->getFilePath(m_pItem->getAniID(ITEM_ANI_HIT));
    reef::Node* node = file.empty() ? nullptr : reef::ui::LayoutLoader::createNode(file);
    if (node) {
      m_pAniNode = node;
      m_pTimeline = reef::ui::LayoutLoader::createTimeline(file);
      // The timeline runs as an action on the node, so stopping all of the node's actions would
      // stop it too.
      if (m_pTimeline) node->runAction(m_pTimeline.get());
      if (bar) bar->addChild(node, m_pItemImage->getLocalZOrder());
      node->setPosition(m_homePos);
      node->setVisible(false);
      // Bubbles and sparkles stay where they were emitted while the tool moves on.
      if (auto* particles = dynamic_cast<reef::ParticleSystem*>(node->getChildByName("Particle_1"))) {
        particles->setPositionType(reef::ParticleSystem::PositionType::Free);
      }
    }
  }
  return true;
}

// Needs the timeline that init builds; a non-null slotAnimation already implies there is one. The
// name is kept so that the destructor can remove the callback, which captures this.
void ItemBase::registerHitAnimationEnd() {
  const Ani* hit = slotAnimation(ITEM_ANI_HIT);
  if (!hit) return;
  m_hitAnimationName = hit->aniName;
  m_pTimeline->setAnimationEndCallFunc(m_hitAnimationName, [this] { AnimationMovementEventListener(); });
}

const Ani* ItemBase::slotAnimation(EItemAniType slot) const {
  if (!m_pTimeline || !m_pItem || static_cast<size_t>(slot) >= m_pItem->aniIds.size()) return nullptr;
  const int id = m_pItem->getAniID(slot);
  Player* profile = player();
  // An id of 0 marks an empty slot, and the size test before it covers records that list fewer
  // slots.
  if (id == 0 || !profile || !profile->getAniList()) return nullptr;
  return profile->getAniList()->getAniByID(id);
}

reef::Vec2 ItemBase::touchBeganPosition() const { return m_pItemImage->getTouchBeganPosition(); }

reef::Vec2 ItemBase::touchMovePosition() const { return m_pItemImage->getTouchMovePosition(); }

void ItemBase::TouchBegin() {
  reef::Node* bar = m_pItemImage->getParent();
  const reef::Vec2 began = touchBeganPosition();
  const reef::Vec2 position = bar ? bar->convertToNodeSpace(began) : began;
  // A tool caught while it glides home stays in the finger.
  stopTaggedActions(m_pItemImage.get(), kGlideActionTag);
  stopTaggedActions(m_pAniNode.get(), kGlideActionTag);
  m_pItemImage->setPosition(position);
  if (m_pAniNode) m_pAniNode->setPosition(position);
  m_dragStartPos = position;
  // Has to be cleared before the touch animation and any hit, or ItemShowImg could put the still
  // picture back during the drag.
  m_bReleased = false;
  onItemTouch();
  TouchDrawBegin();
  m_nState = kStateDragged;
  if (m_pItem->brushesHair) {
    if (PersonToolHooks* person = personHooks()) person->playChoutoufaAni(true);
  }
}

void ItemBase::TouchMove() {
  if (m_nState == kStateIdle) return;
  // The start touch is in world space and m_dragStartPos in the bar's space, so their difference
  // is the bar's offset. With a bar at (100, 50) and no scaling, a touch at (300, 200) starts the
  // tool at (200, 150); moving to (320, 210) gives (220, 160).
  const reef::Vec2 target = CheckItemMoveRange(touchMovePosition() - (touchBeganPosition() - m_dragStartPos));
  // The test uses the position from before this move. When onTriggerMonster returns false the tool
  // stays where it is, but painting below still goes on.
  if (CheckTrigger()) {
    m_pItemImage->setPosition(target);
    if (m_pAniNode) m_pAniNode->setPosition(target);
  }
  TouchDrawMove();
}

void ItemBase::TouchEnd() {
  returnHome();
  TouchDrawEnd();
}

void ItemBase::returnHome() {
  onItemRelease();
  if (m_pItem->brushesHair) {
    if (PersonToolHooks* person = personHooks()) person->playChoutoufaAni(false);
  }
  // Set before the glide starts, because ItemShowImg at its end does nothing until the tool counts
  // as released.
  m_bReleased = true;
  TurnPos(m_homePos, reef::CallFunc::create([this] { ItemShowImg(); }));
  // A hit animation still running now ends without effect, since its listener accepts only the
  // hitting state.
  m_nState = kStateIdle;
}

// Takes and returns a position in the bar's space but clamps in world space. The image's scale
// shrinks or grows the range's size, not its origin: origin x 100, width 400 and scale 0.5 allow x
// from 100 to 300, so 350 becomes 300. A width of 0 or less means no limit.
reef::Vec2 ItemBase::CheckItemMoveRange(reef::Vec2 position) const {
  reef::Rect range = m_pItem->moveRange;
  if (range.size.width <= 0) return position;
  range.size.width *= m_pItemImage->getScaleX();
  range.size.height *= m_pItemImage->getScaleY();
  reef::Node* bar = m_pItemImage->getParent();
  reef::Vec2 world = bar ? bar->convertToWorldSpace(position) : position;
  world.x =
      std::max(std::min(range.minX(), range.maxX()), std::min(world.x, std::max(range.minX(), range.maxX())));
  world.y =
      std::max(std::min(range.minY(), range.maxY()), std::min(world.y, std::max(range.minY(), range.maxY())));
  return bar ? bar->convertToNodeSpace(world) : world;
}

// Places the trigger spot on screen from the image's local origin. An origin at (200, 100), scale
// 0.5 and a trigger at (40, 20) sized 60 by 30 give an area at (220, 110) sized 30 by 15. The
// first overlapping blemish in list order that can still be hit decides the result.
bool ItemBase::CheckTrigger() {
  const reef::Vec2 corner = m_pItemImage->convertToWorldSpace({0, 0});
  const float scaleX = m_pItemImage->getScaleX(), scaleY = m_pItemImage->getScaleY();
  const reef::Rect& trigger = m_pItem->trigger;
  const reef::Rect area(corner.x + trigger.origin.x * scaleX, corner.y + trigger.origin.y * scaleY,
                        trigger.size.width * scaleX, trigger.size.height * scaleY);
  const std::vector<MonsterBase*> monsters = m_monsters;
  for (MonsterBase* monster : monsters) {
    if (m_pItem->ignores(monster->getMonsterType(), monster->getMonsterVisual())) continue;
    // Blemishes with a painting board take strokes through the TouchDraw methods instead of hits.
    if (monster->hasPaintingBoard() || !monster->getImage()) continue;
    // The picture's own box on screen: it is centred on the blemish's position.
    if (!monster->getImage()->getWorldBoundingBox().intersects(area)) continue;
    m_pCurrMonster = monster;
    const int32_t hits = monster->getRemainingHits();
    // A count of -1 is accepted like a positive one. At 0 the search goes on, so a finished
    // blemish does not block another one under the same spot.
    if (hits > 0 || hits == -1) return onTriggerMonster();
  }
  return true;
}

bool ItemBase::paintsWhileDragged() const { return m_pItem->graphicsType == 0 || m_pItem->graphicsType == 1; }

// Shifts the touch from the image's anchor to the trigger's centre. For a 100 by 80 image anchored
// at its middle and a trigger at (10, 20) sized 20 by 10, a touch at (300, 200) paints at (270,
// 185).
reef::Vec2 ItemBase::drawPoint(reef::Vec2 touch) const {
  const reef::Vec2 anchor = m_pItemImage->getAnchorPoint();
  const reef::Size size = m_pItemImage->getContentSize();
  const reef::Rect& trigger = m_pItem->trigger;
  return touch - reef::Vec2(anchor.x * size.width, anchor.y * size.height) +
         reef::Vec2(trigger.origin.x + trigger.size.width / 2, trigger.origin.y + trigger.size.height / 2);
}

void ItemBase::TouchDrawBegin() {
  if (!paintsWhileDragged()) return;
  const reef::Vec2 point = drawPoint(touchBeganPosition());
  for (MonsterBase* monster : m_monsters) {
    if (!monster->hasPaintingBoard()) continue;
    monster->SetBrushOrEraser(m_pItem->brushOrEraser != 0);
    monster->setDrawing(true);
    // Starts the stroke at the touch-down point, replacing whatever point an earlier drag left.
    monster->setLastDrawPoint(point);
  }
}

void ItemBase::TouchDrawMove() {
  if (!paintsWhileDragged()) return;
  markUsed();
  const reef::Vec2 point = drawPoint(touchMovePosition());
  for (MonsterBase* monster : m_monsters) {
    // DrawBoard comes before the sound flag in this test, so strokes continue while the sound is
    // resting.
    if (!monster->hasPaintingBoard() || !monster->DrawBoard(point) || m_bSoundRecentlyPlayed) continue;
    m_bSoundRecentlyPlayed = true;
    playItemSound(ITEM_SOUND_TRIGGER);
    scheduleOnce([this](float) { m_bSoundRecentlyPlayed = false; }, kPaintSoundInterval, kPaintSoundKey);
  }
}

void ItemBase::TouchDrawEnd() {
  if (!paintsWhileDragged()) return;
  // A brush is done when it has covered a blemish; an eraser when it has
  // rubbed one clean (still covered is not done).
  const bool erases = m_pItem->brushOrEraser == 0;
  for (MonsterBase* monster : m_monsters) {
    if (!monster->hasPaintingBoard()) continue;
    monster->setDrawing(false);
    // Skips only the completion test; the loop must go on so that drawing is switched off on the
    // remaining boards too.
    if (getItemUse() == ITEM_USE_DONE) continue;
    if (erases ? monster->isRubbedClean() : monster->getCurrMonsterGraphicsNotZeroPixel())
      setItemUse(ITEM_USE_DONE);
  }
}

void ItemBase::AnimationMovementEventListener() {
  // Releasing or picking the tool up again changes the state, so an animation that outlasts its
  // drag applies no hit.
  if (m_nState != kStateHitting) return;
  if (m_pCurrMonster)
    m_pCurrMonster->onHitStart(this, static_cast<EGameItemHitProcessId>(m_pItem->processId));
  m_nState = kStateHitApplied;
  if (m_pAniNode && m_pItem->hidesAniAfterHit) m_pAniNode->setVisible(false);
}

void ItemBase::removeHitMonster(MonsterBase* monster) {
  if (!monster) return;
  // Keeps the blemish alive to the end of the method, although detaching and removeFromParent may
  // drop other references to it.
  const reef::RefPtr<MonsterBase> keep(monster);
  markUsed();
  // Every tool that lists the blemish lets go of it, not only this one.
  forgetMonster(monster);
  // A copy, because detachItem changes the blemish's own list during the loop.
  const std::vector<ItemBase*> tools = monster->getAttachedItems();
  for (ItemBase* tool : tools) {
    tool->forgetMonster(monster);
    monster->detachItem(tool);
  }
  Player* profile = player();
  if (profile && profile->getMonsterList() && monster->getMonster()) {
    profile->getMonsterList()->removeMonster(monster->getMonster());
  }
  monster->removeFromParent(true);
  m_pCurrMonster = nullptr;
  // The tool is done only when its last blemish has gone; until then it stays partly used.
  if (!m_monsters.empty()) return;
  if (m_pItem->clearsFace) {
    if (PersonToolHooks* person = personHooks()) person->showClearFaceEffect();
  }
  setItemUse(ITEM_USE_DONE);
}

void ItemBase::RefreshItemAndMonsterImage(int subMenuId) {
  Player* profile = player();
  const ItemSubMenu* entry = profile && profile->getItemSubMenuList()
                                 ? profile->getItemSubMenuList()->getItemSubMenuByID(subMenuId)
                                 : nullptr;
  if (!entry) {
    REEF_LOG_ERROR("tool %d: no sub-menu entry %d in %s", m_eType, subMenuId,
                   ConfigDataCenter::kItemSubMenuFile);
    return;
  }
  // "NA" keeps the current tool picture, while the painting boards below still change to the
  // chosen entry.
  if (entry->itemImage != "NA") {
    m_pItemImage->loadTexture(entry->itemImage);
    if (m_pAniNode) {
      if (auto* image = dynamic_cast<reef::ui::ImageView*>(m_pAniNode->getChildByName("Image_1"))) {
        image->loadTexture(entry->itemImage);
      }
    }
  }
  for (MonsterBase* monster : m_monsters) {
    if (monster->hasPaintingBoard()) monster->ChangeGraphicsBoard(subMenuId, true);
  }
}

void ItemBase::onItemTouch() {
  if (const Ani* touch = slotAnimation(ITEM_ANI_TOUCH)) {
    ItemShowAni();
    m_pTimeline->play(touch->aniName, false);
  }
  playItemSound(ITEM_SOUND_TOUCH);
}

void ItemBase::onItemHit() {
  const Ani* hit = slotAnimation(ITEM_ANI_HIT);
  if (!hit) {
    ItemShowImg();
    return;
  }
  // A running animation is never cut short, and that includes the touch animation. CheckTrigger
  // runs on each move, so a kind that calls this from its trigger gets another chance.
  if (m_pTimeline->isPlaying()) return;
  m_pTimeline->play(hit->aniName, false);
  playItemSound(ITEM_SOUND_HIT);
}

void ItemBase::onItemRelease() {
  if (const Ani* release = slotAnimation(ITEM_ANI_RELEASE)) m_pTimeline->play(release->aniName, false);
  stopItemSound();
}

void ItemBase::ItemShowAni() {
  // Hidden by opacity, not visibility: this widget still supplies the touch positions for the
  // drag.
  m_pItemImage->setOpacity(0);
  if (m_pIconCopy) {
    // With a copy left in the bar its base stays visible; otherwise the base disappears along with
    // the lifted tool.
    m_pIconCopy->setVisible(true);
    if (m_pBaseImage) m_pBaseImage->setVisible(true);
  } else if (m_pBaseImage) {
    m_pBaseImage->setVisible(false);
  }
  if (m_pAniNode) m_pAniNode->setVisible(true);
}

void ItemBase::ItemShowImg() {
  if (!m_bReleased) return;
  m_pItemImage->setOpacity(255);
  if (m_pIconCopy) m_pIconCopy->setVisible(false);
  if (m_pBaseImage) m_pBaseImage->setVisible(true);
  if (m_pAniNode) m_pAniNode->setVisible(false);
}

void ItemBase::TurnPos(reef::Vec2 target, reef::FiniteTimeAction* callback) {
  // Builds a fresh action per call, because the image and the animation node each need their own.
  auto glide = [target] {
    return reef::EaseAction::create(reef::MoveTo::create(kTurnPosDuration, target),
                                    reef::easing::Curve::ExponentialOut);
  };
  // Also ends actions started by runItemAction on the image, along with any earlier glide and its
  // callback.
  m_pItemImage->stopAllActions();
  reef::FiniteTimeAction* move = glide();
  if (callback) move = reef::Sequence::create(move, callback);
  move->setTag(kGlideActionTag);
  m_pItemImage->runAction(move);
  if (m_pAniNode) {
    // Only the glide is stopped here, because m_pTimeline runs on this same node.
    stopTaggedActions(m_pAniNode.get(), kGlideActionTag);
    reef::FiniteTimeAction* follow = glide();
    follow->setTag(kGlideActionTag);
    m_pAniNode->runAction(follow);
  }
}

void ItemBase::addMonsterWidget(MonsterBase* monster) {
  if (!monster) return;
  m_monsters.push_back(monster);
  monster->attachItem(this);
}

// Changes this tool's side only and does not call detachItem; removeHitMonster cuts the other side
// itself.
void ItemBase::forgetMonster(MonsterBase* monster) {
  std::erase(m_monsters, monster);
  if (m_pCurrMonster == monster) m_pCurrMonster = nullptr;
}

// The change is relative, so a raise has to be matched by an equal lowering.
void ItemBase::setOrder(int delta) {
  m_pItemImage->setLocalZOrder(m_pItemImage->getLocalZOrder() + delta);
  if (m_pAniNode) m_pAniNode->setLocalZOrder(m_pAniNode->getLocalZOrder() + delta);
}

void ItemBase::playItemSound(EItemSoundType slot) {
  if (!m_pItem) return;
  int loop = 0;
  const int id = m_pItem->getSoundID(slot, loop);
  if (id < 0) return;
  SoundManage::instance()->playSound(static_cast<RES_SOUND_ID>(id), loop != 0);
}

void ItemBase::stopItemSound() {
  if (!m_pItem) return;
  for (EItemSoundType slot : {ITEM_SOUND_TOUCH, ITEM_SOUND_TRIGGER, ITEM_SOUND_HIT}) {
    if (static_cast<size_t>(slot) >= m_pItem->soundIds.size()) continue;
    int loop = 0;
    const int id = m_pItem->getSoundID(slot, loop);
    // Only looping sounds are stopped; one-shot sounds play to their end.
    if (id >= 0 && loop != 0) SoundManage::instance()->stopSound(static_cast<RES_SOUND_ID>(id));
  }
}

EItemUseType ItemBase::getItemUse() const {
  Player* profile = player();
  return profile ? profile->getItemUse(m_eType) : ITEM_USE_NONE;
}

void ItemBase::setItemUse(EItemUseType use) const {
  Player* profile = player();
  if (!profile) return;
  // Compared before the profile is written, so the Done moment is sent only on the change to done:
  // part to done sends it, done to done does not.
  const bool done = use == ITEM_USE_DONE && profile->getItemUse(m_eType) != ITEM_USE_DONE;
  profile->setItemUse(m_eType, use);
  if (PersonToolHooks* person = done ? personHooks() : nullptr)
    person->onToolMoment(m_eType, ToolMoment::Done);
}

void ItemBase::markUsed() const {
  // Raises none to part and leaves part or done alone, so using a finished tool again does not
  // lower its state. The Working moment goes out on every call, which while painting means every
  // move.
  if (getItemUse() == ITEM_USE_NONE) setItemUse(ITEM_USE_PART);
  if (PersonToolHooks* person = personHooks()) person->onToolMoment(m_eType, ToolMoment::Working);
}

PersonToolHooks* ItemBase::personHooks() {
  return dynamic_cast<PersonToolHooks*>(UIManager::instance()->findForm(WINDOW_PERSON));
}

PersonboyToolHooks* ItemBase::personboyHooks() {
  return dynamic_cast<PersonboyToolHooks*>(UIManager::instance()->findForm(WINDOW_PERSON_BOY));
}

void ItemBase::runItemAction(reef::Node* node, reef::FiniteTimeAction* action) {
  if (!node) return;
  // The tag is what lets the destructor find and stop this action.
  action->setTag(kItemActionTag);
  node->runAction(action);
}

void ItemBase::stopTaggedActions(reef::Node* node, int tag) {
  if (!node) return;
  while (node->getActionByTag(tag)) node->stopActionByTag(tag);
}
