/*
 * Turns a ring of five tool images and keeps the heroine's framing in step with the tool in the
 * middle. Taps and swipes both end in a new currentPage and then afterToolChange(), which plays
 * the sound, reframes her, hands the tool over and starts the touch guard. A tap places the images
 * directly, while a swipe animates them by one slot from the old page. touchEnabled blocks input
 * during a change, and touchLatch limits a press to one swipe turn. Finishing the room moves
 * currentPage outside the tool range, which turns the later page-based steps into no-ops.
 */
#include "GUI/Game/DressForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormTable.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kLayoutFile = "dress.csb";

// Wraps in both directions. The second addition is needed because % keeps the sign in C++:
// around(0, -1) goes -1, then 4, while around(4, 1) gives 0.
int around(int index, int offset) {
  return ((index + offset) % DressRoomForm::kToolCount + DressRoomForm::kToolCount) %
         DressRoomForm::kToolCount;
}

}  // namespace

const reef::Vec2 DressForm::kCloseUpBubblePos(-276, 305);
const reef::Vec2 DressForm::kFullLengthBubblePos(-370, 265);

DressForm::DressForm()
    : DressRoomForm(WINDOW_DRESS, {ITEM_TYPE_REPLACE_36, ITEM_TYPE_REPLACE_39, ITEM_TYPE_REPLACE_40,
                                   ITEM_TYPE_REPLACE_42, ITEM_TYPE_REPLACE_37}) {}

bool DressForm::init() {
  if (!GameForm::init()) return false;
  pageCount = kToolCount;
  if (!loadLayout(kLayoutFile)) return true;
  toolBarPanel = placeToolBar();
  pageDotPanel = placePageDots();
  // Needs the bar and dots found just above; either may be null, and buildTools then skips that
  // part. All five tools get the handler here.
  buildTools(toolBarPanel, pageDotPanel, kToolCount,
             [this](reef::Ref* sender, TouchType type) { onItemTouchListener(sender, type); });
  findSubMenu();

  listenForSwipes(toolBarPanel);

  if (Player* player = ::player()) player->lastItemType = itemTypeList[currentPage];
  handOverCurrentTool();
  showPopAD(0, false);
  refreshPaopaoStatus();
  SupSDK::instance()->showBannerAD();
  return true;
}

void DressForm::RightBtnCallBackFunc() {
  // A second press while the popup is open must not stack another one.
  if (UIManager::instance()->findForm(WINDOW_WELLDONE)) return;
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  Form* popup = scene ? UIFactory::instance()->showWellDoneForm() : nullptr;
  if (!popup) {
    // Static, so the message is logged once per program run, however often the button is pressed.
    static bool logged = false;
    if (!logged) REEF_LOG_ERROR("dress room: no well-done popup to end the room with");
    logged = true;
    return;
  }
  scene->addChild(popup, formOrder(WINDOW_WELLDONE));
}

void DressForm::TurnToJiesuanFormFuc() {
  Player* player = ::player();
  // Guards against a call that comes when the player is in another room, which would otherwise
  // earn the photo room there.
  if (!player || player->currentRoom != ROOM_DRESS) return;
  // Page 6 lies outside 0 to 4, so the scroll functions and handOverCurrentTool leave the tools
  // alone from here on.
  currentPage = kNoToolPage;
  if (layoutRoot) layoutRoot->setVisible(false);
  if (menuControl) {
    menuControl->setToDressBtnVisible(false);
    menuControl->setLeftBtnVisible(false);
    menuControl->setRightBtnVisible(false);
  }
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
  player->earnPhotoRoom();
  // Called directly because refreshpersonPosFunc returns early on the page just set.
  frameHeroine(true);
  ShowJiesuanForm();
  refreshPaopaoStatus();
}

void DressForm::onItemTouchListener(reef::Ref* sender, TouchType type) {
  auto* image = dynamic_cast<reef::ui::Widget*>(sender);
  if (!touchEnabled || !image) return;
  switch (type) {
    case TouchType::Began:
      touchLatch = true;
      touchStartPos = image->getTouchBeganPosition();
      break;
    case TouchType::Moved: {
      if (!touchLatch) break;
      const reef::Vec2 position = image->getTouchMovePosition();
      // A turn clears touchLatch, so further movement of the same press is ignored until a new
      // Began sets it.
      if (turnBySwipe(position.x - touchStartPos.x)) touchStartPos = position;
      break;
    }
    case TouchType::Ended:
      // Stays off until the guard set by afterToolChange runs out, or until clickBtnPanelFunc
      // rejects the index.
      touchEnabled = false;
      clickBtnPanelFunc(indexOfTool(image->getTag(), kToolCount));
      break;
    case TouchType::Cancelled:
      break;
  }
}

bool DressForm::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  // The tools are gone once the room is finished; a swipe there turns nothing.
  if (!isVisible() || !layoutRoot || !layoutRoot->isVisible()) return false;
  touchLatch = true;
  touchStartPos = touch->getStartLocation();
  return true;
}

// A swipe counts from where it started (or from the last turn), so that an
// ordinary finger turns the carousel, not only a flick of 50 points a frame.
void DressForm::onTouchMoveListener(reef::Touch* touch, reef::Event*) {
  if (!touchEnabled || !touchLatch) return;
  if (turnBySwipe(touch->getLocation().x - touchStartPos.x)) touchStartPos = touch->getLocation();
}

bool DressForm::turnBySwipe(float distance) {
  // The limit itself does not count: 50 points turn nothing, 51 to the right bring the left
  // neighbour to the middle, and -51 bring the right one.
  if (distance >= -kSwipeDistance && distance <= kSwipeDistance) return false;
  touchLatch = false;
  touchEnabled = false;
  if (distance < 0) {
    ScrollToLeftFunc();
  } else {
    ScrollToRightFunc();
  }
  return true;
}

void DressForm::clickBtnPanelFunc(int index) {
  if (index < 0 || index >= kToolCount) {
    REEF_LOG_ERROR("dress room: tool %d is not on the carousel", index);
    touchEnabled = true;
    return;
  }
  // Lays out the whole ring around the tapped tool. For index 3, tool 3 goes to x 320, tool 2 to
  // 192, tool 1 to 64, tool 4 to 448 and tool 0, wrapped round, to 576.
  for (int offset = -kMiddleSlot; offset <= kMiddleSlot; ++offset) {
    if (reef::ui::ImageView* image = toolAround(index, offset)) {
      // A turn still running would carry the image away from the position set next.
      image->stopActionByTag(kTurnActionTag);
      image->setPositionX(kSlotX[kMiddleSlot + offset]);
      image->setScale(kSlotScale[kMiddleSlot + offset]);
    }
  }
  currentPage = index;
  afterToolChange();
}

void DressForm::ScrollToLeftFunc() {
  if (subMenuPanel) subMenuPanel->setVisible(false);
  const int old = currentPage;
  // Once the room is finished the page is 6, and there is nothing to turn.
  if (old >= 0 && old < kToolCount) {
    currentPage = around(old, 1);
    // Takes the old middle tool, since the new slots are worked out from the arrangement before
    // the turn.
    refreshLeftPanelFunc(old);
  }
  afterToolChange();
}

void DressForm::ScrollToRightFunc() {
  if (subMenuPanel) subMenuPanel->setVisible(false);
  const int old = currentPage;
  if (old >= 0 && old < kToolCount) {
    currentPage = around(old, -1);
    refreshRightPanelFunc(old);
  }
  afterToolChange();
}

// index is the tool leaving the middle. From 2, tool 2 slides to x 192, tool 1 to 64, tool 3 to
// 320 and tool 4 to 448, while tool 0 leaves on the left and reappears at 576.
void DressForm::refreshLeftPanelFunc(int index) {
  reef::ui::ImageView* farRight = toolAround(index, 2);
  reef::ui::ImageView* farLeft = toolAround(index, -2);
  if (farRight) lastSlotPos = farRight->getPosition();
  slide(toolAround(index, 0), kSlotX[1], kSlotScale[1]);
  slide(toolAround(index, -1), kSlotX[0], kSlotScale[0]);
  slide(toolAround(index, 1), kSlotX[2], kSlotScale[2]);
  slide(farRight, kSlotX[3], kSlotScale[3]);
  if (farLeft) {
    // Out of view on the left, then round to the far right.
    firstSlotPos = farLeft->getPosition();
    const float y = farLeft->getPositionY();
    farLeft->stopActionByTag(kTurnActionTag);
    farLeft->setScale(kSlotScale[4]);
    // Slides to 64 - 128 = -64 and is placed at 576 only afterwards; a plain move to 576 would
    // cross the whole bar.
    reef::Action* turn = reef::Sequence::create(
        reef::MoveTo::create(kTurnSeconds, {kSlotX[0] - kSlotStep, y}), reef::Place::create({kSlotX[4], y}));
    turn->setTag(kTurnActionTag);
    farLeft->runAction(turn);
  }
}

// The mirror of the left turn. From 2, tool 2 slides to x 448, tool 3 to 576, tool 1 to 320 and
// tool 0 to 192, while tool 4 jumps to -64 and slides in to 64.
void DressForm::refreshRightPanelFunc(int index) {
  reef::ui::ImageView* farLeft = toolAround(index, -2);
  reef::ui::ImageView* farRight = toolAround(index, 2);
  if (farLeft) firstSlotPos = farLeft->getPosition();
  slide(toolAround(index, 0), kSlotX[3], kSlotScale[3]);
  slide(toolAround(index, -1), kSlotX[2], kSlotScale[2]);
  slide(farLeft, kSlotX[1], kSlotScale[1]);
  slide(toolAround(index, 1), kSlotX[4], kSlotScale[4]);
  if (farRight) {
    // Round from the far right to just out of view on the left, then in.
    lastSlotPos = farRight->getPosition();
    const float y = farRight->getPositionY();
    farRight->stopActionByTag(kTurnActionTag);
    farRight->setScale(kSlotScale[0]);
    // The jump comes before the move starts, so the image enters from the left edge instead of
    // travelling back across the bar.
    farRight->setPosition(kSlotX[0] - kSlotStep, y);
    reef::Action* turn = reef::MoveTo::create(kTurnSeconds, {kSlotX[0], y});
    turn->setTag(kTurnActionTag);
    farRight->runAction(turn);
  }
}

void DressForm::refreshpersonPosFunc() {
  if (currentPage < 0 || currentPage >= kToolCount) return;
  // Page 0 is the first type in the constructor's list, the one tool shown close up.
  frameHeroine(currentPage == 0);
  handOverCurrentTool();
}

void DressForm::frameHeroine(bool closeUp) {
  // The heroine lives in a separate window; when that is not open there is nothing to frame.
  auto* person = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON));
  if (!person) return;
  if (closeUp) {
    person->MoveToPersonPosition(SUP_ROLE_VECDRESSPOSNEAR, SUP_ROLE_SCALE_DRESSNEAR);
    person->SetPaoPaoPosAndScale(kCloseUpBubblePos, kCloseUpBubbleScale);
  } else {
    person->MoveToPersonPosition(SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR);
    person->SetPaoPaoPosAndScale(kFullLengthBubblePos, kFullLengthBubbleScale);
  }
}

void DressForm::afterToolChange() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
  refreshpersonPosFunc();
  refreshPaopaoStatus();
  // The guard's 0.5 s outlasts the 0.1 s turn, giving the images time to reach their slots before
  // touches count again.
  guardTouches();
}

reef::ui::ImageView* DressForm::toolAround(int index, int offset) const {
  return getToolImage(around(index, offset));
}

void DressForm::slide(reef::ui::ImageView* image, float x, float scale) {
  if (!image) return;
  // The shared tag lets a new turn replace the one before it; two moves on one image would pull it
  // towards different slots.
  image->stopActionByTag(kTurnActionTag);
  reef::Action* turn = reef::Spawn::create(reef::MoveTo::create(kTurnSeconds, {x, image->getPositionY()}),
                                           reef::ScaleTo::create(kTurnSeconds, scale));
  turn->setTag(kTurnActionTag);
  image->runAction(turn);
}

Form* UIFactory::showDressForm() { return show<DressForm>(WINDOW_DRESS); }
