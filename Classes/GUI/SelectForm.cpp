/*
 * Runs the hub: it shows the player's house, opens rooms as the player progresses, and leads
 * through a door to the loading screen. init builds the house and the menu, then applies the
 * profile; unLockRoomFunc either schedules the opening of locked rooms or, with every room open,
 * brings a customer and perhaps the second house. A door touch sets m_bRoomChosen, which holds off
 * the other doors and the house shop until turnToGameScene runs. A house change arrives as a
 * notification and passes through a fade-out, a picture swap and a fade-in with a burst of stars.
 */
#include "GUI/SelectForm.h"

#include <set>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/RoomTable.h"
#include "GUI/HouseDoors.h"
#include "GUI/HouseForm.h"
#include "GUI/HouseShop.h"
#include "GUI/LoadingForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UnlockTipForm.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupLayout.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ActionTimeline.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kTurnKey = "turnToGameScene";
// A prefix: the lock key is appended, so each group of rooms gets a timer name of its own.
constexpr const char* kUnlockKey = "unlockRoomsOf.";
constexpr const char* kNewHouseKey = "showNewHouse";
constexpr const char* kCustomerKey = "showMissionDialog";
constexpr float kTipFlightTime = 0.5f;
constexpr float kTipWait = 2.5f;

// A customer who comes at the visit that shows off a new house waits until
// the house and its tip (none when it could not be loaded) have been shown:
// her dialog would cover both.
float customerAfterHouse(const reef::ui::ActionTimeline* tip) {
  // The terms follow the show in order: the delay before the house, the wait, the sparkle's
  // flight, then the tip's animation, with 0.3 s to spare. A tip of 1 s makes 2.5 + 0.5 + 1 + 0.3
  // = 4.3 s on top of kNewHouseDelay.
  const double tipSeconds = tip ? tip->getDuration() / reef::ui::ActionTimeline::kFramesPerSecond : 0.0;
  return SelectForm::kNewHouseDelay + kTipWait + kTipFlightTime + static_cast<float>(tipSeconds) + 0.3f;
}

bool savedFlag(const char* key) { return reef::SettingsStore::instance().getBool(key, false); }

// The node of `room` in a by-room list; none for a room without one.
template <typename T>
T* byRoom(const std::vector<T*>& nodes, int room) {
  return isRoom(room) && room < static_cast<int>(nodes.size()) ? nodes[room] : nullptr;
}

}  // namespace

std::vector<std::string> SelectForm::doorPictures() { return HouseDoors::pictures(); }

// The marker list gets one empty place per row of the room table, so layOutHouse can store markers
// by room number and a room without a marker reads as null.
SelectForm::SelectForm() : Form(WINDOW_SELECT), m_roomMarkers(roomTable().size()) {
  notify::observe(this, notify::kRefreshBuilding, [this](reef::Ref* object) { RefreshBuilding(object); });
  observeMissionNotifications();
}

// The observers capture this form, so they must be gone before it is.
SelectForm::~SelectForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

bool SelectForm::isRoomLocked(int room) { return HouseDoors::isLocked(room); }

bool SelectForm::init() {
  if (!Form::init()) return false;
  m_bRoomChosen = false;
  // A layout that cannot be loaded leaves the hub without its house (the loader says why).
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // The menu bar and the progression below do not depend on the layout, so they are set up even
  // when there is no house to show.
  if (m_pRoot) {
    addChild(m_pRoot);
    layOutHouse();
    setUpHouseButton();
    if (auto* bubbles = reef::ParticleSystem::create("res/home/effect_fengmian_paopao.plist")) {
      bubbles->setPosition(m_winWidth * 0.5f, 0);
      m_pRoot->addChild(bubbles, kEffectOrder);
    }
  }
  addMenuBar();
  Player* profile = player();
  // Returns true so that the hub still appears. The steps after this point use the profile without
  // testing it again, and must stay below the check.
  if (!profile) {
    REEF_LOG_ERROR("SelectForm: no player profile; the hub has no progression");
    return true;
  }
  profile->lastItemType = ITEM_TYPE_NONE;
  // Has to come before unLockRoomFunc, which may show the mission dialog straight away.
  initMissionDialog();
  unLockRoomFunc();
  if (profile->customerId == ROLE_NONE) profile->customerId = 0;
  // -1 is accepted quietly and gets the first house; any other id that is no house is logged
  // before it is replaced. This precedes showHousePicture, which looks the saved id up.
  if (!HouseShop::isHouse(profile->currHouseId)) {
    if (profile->currHouseId != -1) {
      REEF_LOG_ERROR("SelectForm: the saved house %d is no house; the first house is used",
                     profile->currHouseId);
    }
    profile->saveCurrHouseID(HouseShop::kFirstHouse);
  }
  showHousePicture();
  // -1 turns the counting off. The test is for equality, so counts beyond kRatingVisit pass
  // without a prompt.
  if (profile->hubVisitCount != -1 && ++profile->hubVisitCount == kRatingVisit) askForRating();
  profile->missionItemApplied = false;
  schedule([this](float dt) { DropGiftTimer(dt); }, "DropGiftTimer", kGiftCheckInterval);
  return true;
}

void SelectForm::layOutHouse() {
  // Logs a missing node and still returns null, so one gap in the layout does not stop the rest
  // from being placed.
  auto require = [this](const char* name) {
    reef::Node* node = reef::ui::seekNodeByName(m_pRoot, name);
    if (!node) REEF_LOG_ERROR("%s has no node %s", kLayoutFile, name);
    return node;
  };
  if (reef::Node* background = require("Image_bg")) {
    FormLayout::placeScaled(background);
    FormLayout::stretchToScreen(background);
  }
  if (reef::Node* light = require("Panel_guang")) {
    FormLayout::placeScaled(light);
    if (auto* beams = reef::SkeletonAnimation::create("res/home/fengmian_guang.json",
                                                      "res/home/fengmian_guang.atlas", 1.0f)) {
      beams->setAnimation(0, "animation", true);
      light->addChild(beams);
    }
  }
  // Markers are named by room number: room 2 is looked up as "im_2".
  for (const RoomEntry* row : roomsWithDoors()) {
    m_roomMarkers[row->room] = require(("im_" + std::to_string(row->room)).c_str());
  }
  m_pHousePanel = require("Panel_house");
  FormLayout::placeScaled(m_pHousePanel);
  // The cast also gives null for a node of another type, so later code has a single case to test.
  m_pBaseImage = dynamic_cast<reef::ui::ImageView*>(require("Image_dizuo"));
  m_doors.find(m_pRoot, kLayoutFile,
               [this](int room, reef::Ref* sender, TouchType type) { onDoorTouched(room, sender, type); });
  m_pRoomImage = dynamic_cast<reef::ui::ImageView*>(require("Image_room"));
  m_pBoothImage = dynamic_cast<reef::ui::ImageView*>(require("Image_datoutie"));
  // The lock is looked up only when the booth exists, which avoids a second error line for the
  // same gap.
  m_pBoothLock = m_pBoothImage ? dynamic_cast<reef::ui::ImageView*>(require("Image_lock")) : nullptr;
  if (m_pBoothImage) m_pBoothImage->setVisible(false);
  m_pDevImage = dynamic_cast<reef::ui::ImageView*>(require("Image_dev"));
  if (m_pDevImage) m_pDevImage->setVisible(false);
}

// Leaves m_pTipNode and m_pTipTimeline either both set or both null. A missing button ends the
// setup before the tip is loaded.
void SelectForm::setUpHouseButton() {
  m_pHouseButton = dynamic_cast<reef::ui::Button*>(reef::ui::seekWidgetByName(m_pRoot, "Button_houselevel"));
  if (!m_pHouseButton) {
    REEF_LOG_ERROR("%s has no button Button_houselevel", kLayoutFile);
    return;
  }
  m_pHouseButton->addTouchEventListener(
      [this](reef::Ref* sender, TouchType type) { onHouseSelectButtonClicked(sender, type); });
  FormLayout::placeScaled(m_pHouseButton);
  m_pLevelLabel =
      dynamic_cast<reef::ui::TextAtlas*>(reef::ui::seekWidgetByName(m_pHouseButton, "AtlasLabel_level"));
  // A tip that cannot be loaded is not shown (the loader says why, once).
  m_pTipNode = reef::ui::LayoutLoader::createNode(kChangeHouseTip);
  m_pTipTimeline = m_pTipNode ? reef::ui::LayoutLoader::createTimeline(kChangeHouseTip) : nullptr;
  if (!m_pTipTimeline) {
    // A tip without its animation would have nothing to hide it again, so the node is given up as
    // well.
    m_pTipNode = nullptr;
    return;
  }
  const reef::Size size = m_pHouseButton->getContentSize();
  m_pTipNode->setPosition(size.width * 0.5f, size.height * 0.5f);
  m_pTipNode->setVisible(false);
  m_pHouseButton->addChild(m_pTipNode);
  // The timeline is attached now and paused at once; showChangeHouseTip later only has to make the
  // node visible and play it.
  m_pTipNode->runAction(m_pTipTimeline);
  m_pTipTimeline->pause();
  reef::Node* tip = m_pTipNode;
  reef::ui::ActionTimeline* timeline = m_pTipTimeline;
  // At the end of the animation the tip returns to the hidden, paused state it had after setup,
  // ready to be played again.
  m_pTipTimeline->setAnimationEndCallFunc("animation", [tip, timeline] {
    tip->setVisible(false);
    timeline->pause();
  });
}

void SelectForm::addMenuBar() {
  m_pMenuBar = MenuControl::create();
  if (!m_pMenuBar) {
    REEF_LOG_ERROR("SelectForm: the menu bar could not be made; the hub has no menu");
    return;
  }
  addChild(m_pMenuBar, kMenuBarOrder);
  // The hub keeps the folding menu (home, sound, camera) and the gold counter.
  m_pMenuBar->setRightBtnVisible(false);
  m_pMenuBar->setLeftBtnVisible(false);
  m_pMenuBar->setToMakeupBtnVisible(false);
  m_pMenuBar->setToDressBtnVisible(false);
}

void SelectForm::askForRating() {
  if (Form* prompt = UIFactory::instance()->showVideoForm(kRatingPromptMode, 0)) {
    addChild(prompt, form_order::kHighPopup);
  }
}

// Needs a profile, since player() is dereferenced. When the house has no record the picture stays
// as it was.
void SelectForm::showHousePicture() {
  const ItemSubMenu* house = HouseShop::record(*player(), player()->currHouseId);
  if (m_pRoomImage && house) m_pRoomImage->loadTexture(house->image);
}

reef::ui::ImageView* SelectForm::getDoor(int room) const { return m_doors.door(room); }

reef::SkeletonAnimation* SelectForm::getCurtain(int room) const { return m_doors.curtain(room); }

reef::Node* SelectForm::getRoomMarker(int room) const { return byRoom(m_roomMarkers, room); }

// ---- room unlocking

void SelectForm::unLockRoomFunc() {
  // Rooms that share a lock key open together, once per key.
  bool everyRoomOpen = true;
  std::set<std::string> scheduled;
  for (const RoomEntry* row : roomsWithDoors()) {
    if (!isRoomLocked(row->room)) continue;
    everyRoomOpen = false;
    // Added even for a room that opens during this visit, because its unlock comes only
    // kUnlockDelay later.
    m_doors.addCurtain(row->room);
    const char* key = row->lockKey;
    // The order of the tests matters: the key goes into the set only after the room's flag is
    // found set, so a room that is not due cannot use up the key for another that is. A room with
    // a null openFlag is never scheduled here. The timer keeps the key as a bare pointer, so the
    // room table's strings must outlive it.
    if (row->openFlag && player()->*row->openFlag && scheduled.insert(key).second) {
      scheduleOnce([this, key](float) { unlockRoomsOf(key); }, kUnlockDelay, std::string(kUnlockKey) + key);
    }
  }
  // A room that is about to open still counts as locked, so the visit that opens the last one
  // brings no customer from here.
  if (everyRoomOpen) {
    // Every room is open: a customer comes.
    AssignmentSystem();
    // The second house is given once, after the first photo.
    if (player()->photoRoomOpen && newHouseToShow()) {
      scheduleOnce([this](float dt) { showNewHouse(dt); }, kNewHouseDelay, kNewHouseKey);
      scheduleOnce([this](float) { showMissionDialog(); }, customerAfterHouse(m_pTipTimeline), kCustomerKey);
    } else {
      showMissionDialog();
    }
  }
}

void SelectForm::unLockMakeupAndDressRoom(float) { unlockRoomsOf(Player::kMakeupLockKey); }

void SelectForm::unLockCameraRoom(float) { unlockRoomsOf(Player::kCameraLockKey); }

// Runs kUnlockDelay after unLockRoomFunc has found a room due. On that visit unLockRoomFunc saw a
// locked room and skipped its own check for the second house, so the check is repeated at the end
// here.
void SelectForm::unlockRoomsOf(const char* lockKey) {
  m_doors.openLockedBy(lockKey);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_ROOMJIESUO, false);
  player()->saveRoomLockStatus();
  // The second house follows the first photo, taken in the last room to open.
  if (newHouseToShow()) scheduleOnce([this](float dt) { showNewHouse(dt); }, kNewHouseDelay, kNewHouseKey);
}

bool SelectForm::newHouseToShow() {
  Player* profile = player();
  // The photo room owns the house at the shutter and leaves the show to the hub.
  if (profile->givenHouseUnshown) return true;
  // The other way in, for a first photo without a house given at the shutter: both the profile and
  // the saved settings must know of the photo, and the house must not be owned yet.
  return profile->firstPhotoTaken && savedFlag(Player::kFirstPhotoKey) &&
         !profile->GetSubMenuItemStatusByID(HouseShop::kGivenHouse);
}

void SelectForm::showNewHouse(float) {
  // Also reached when the photo room has already given the house, so the grant has to bear being
  // repeated.
  player()->grantSubMenuItem(HouseShop::kGivenHouse);
  if (Form* congratulation = UIFactory::instance()->showCongratulationForm(HouseShop::kGivenHouse)) {
    addChild(congratulation, form_order::kHighPopup);
  }
  showChangeHouseTip();
  player()->firstPhotoTaken = true;
  // Cleared after the show; left set, it would make newHouseToShow answer true at the next visit
  // again.
  player()->givenHouseUnshown = false;
}

// The effect removes itself when it finishes, so callers keep no pointer to it. One that may need
// to go earlier is found by its tag. A file that cannot be loaded adds nothing.
void SelectForm::addEffect(const char* file, reef::Vec2 position, reef::Node* parent, int order, int tag) {
  auto* effect = reef::ParticleSystem::create(file);
  if (!effect) return;
  effect->setPosition(position);
  effect->setAutoRemoveOnFinish(true);
  parent->addChild(effect, order, tag);
}

void SelectForm::showChangeHouseTip() {
  // Counted from the call, the sparkle appears at 2.5 s, flies for 0.5 s, and the tip opens at 3.0
  // s. customerAfterHouse adds up the same constants, so a step added here must be added there
  // too.
  runAction(reef::Sequence::create(reef::DelayTime::create(kTipWait), reef::CallFunc::create([this] {
                                     m_pHouseBuyParticle = reef::ParticleSystem::create(kHouseBuySparkle);
                                     if (!m_pHouseBuyParticle) return;
                                     m_pHouseBuyParticle->setPosition(320 * SUP_SCALE_X, 500 * SUP_SCALE_Y);
                                     addChild(m_pHouseBuyParticle, kEffectOrder);
                                     // The sparkle is a child of the form while the button sits
                                     // deeper in the layout, so the button's world position is
                                     // converted to the form's space. Without a button the sparkle
                                     // stays where it began.
                                     const reef::Vec2 target =
                                         m_pHouseButton
                                             ? convertToNodeSpace(m_pHouseButton->getWorldPosition())
                                             : m_pHouseBuyParticle->getPosition();
                                     m_pHouseBuyParticle->runAction(reef::Sequence::create(
                                         reef::MoveTo::create(kTipFlightTime, target), reef::Hide::create()));
                                   }),
                                   reef::DelayTime::create(kTipFlightTime), reef::CallFunc::create([this] {
                                     if (m_pTipNode && m_pTipTimeline) {
                                       m_pTipNode->setVisible(true);
                                       m_pTipTimeline->play("animation", false);
                                     }
                                     // Null when the sparkle could not be loaded. The pointer is
                                     // reset after the removal because the node may be gone by
                                     // then.
                                     if (m_pHouseBuyParticle) {
                                       m_pHouseBuyParticle->removeFromParent(true);
                                       m_pHouseBuyParticle = nullptr;
                                     }
                                   })));
}

// ---- doors and the house button

void SelectForm::onSpaButtonClicked(reef::Ref* sender, TouchType type) {
  onDoorTouched(ROOM_SPA, sender, type);
}

void SelectForm::onMakeupButtonClicked(reef::Ref* sender, TouchType type) {
  onDoorTouched(ROOM_MAKEUP, sender, type);
}

void SelectForm::onDressButtonClicked(reef::Ref* sender, TouchType type) {
  onDoorTouched(ROOM_DRESS, sender, type);
}

void SelectForm::onCameraButtonClicked(reef::Ref* sender, TouchType type) {
  onDoorTouched(ROOM_PHOTO, sender, type);
}

void SelectForm::onDoorTouched(int room, reef::Ref* sender, TouchType type) {
  auto* door = static_cast<reef::ui::ImageView*>(sender);
  // One room per visit: once a door is chosen the others wait for the loading screen.
  if (m_bRoomChosen) return;
  // Tested before the kind of touch, so a locked door already asks for its tip on touch-down and
  // gives none of the feedback of an open one.
  if (isRoomLocked(room)) {
    // The factory gives none while a tip is open, so one tip shows.
    const RoomEntry* row = roomEntry(room);
    if (Form* tip = row ? UIFactory::instance()->showUnlockTipForm(row->unlockTipMode) : nullptr)
      addChild(tip, formOrder(WINDOW_UNLOCK_TIP));
    return;
  }
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHOOSEROOM, false);
    sup::SupActions::ButtonAction(door);
    return;
  }
  if (type == TouchType::Cancelled) {
    door->stopAllActions();
    door->setScale(1);
  }
  // A cancelled touch gets this far with its scale restored and ends here, as does any touch
  // without a profile to store the room in.
  if (type != TouchType::Ended || !player()) return;
  // Set before the delayed turn is scheduled, so that a tap on another door cannot change
  // currentRoom while the turn is waiting. init sets it back to false.
  m_bRoomChosen = true;
  door->stopAllActions();
  door->setScale(1);
  door->setTouchEnabled(false);
  player()->currentRoom = room;
  m_doors.showChosen(room);
  // Decoded during the turn's wait, so the loading screen opens without a stall.
  SceneManager::instance()->preloadPictures(LoadingForm::pictureFiles());
  scheduleOnce([this](float dt) { turnToGameScene(dt); }, kTurnDelay, kTurnKey);
}

// The keyboard is switched off first, whether or not a loading form can be made.
void SelectForm::turnToGameScene(float) {
  setKeyboardEnabled(false);
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (Form* loading = scene ? UIFactory::instance()->showLoadingForm() : nullptr) {
    scene->addChild(loading, formOrder(WINDOW_LOADING));
  }
}

void SelectForm::onHouseSelectButtonClicked(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::ui::Widget*>(sender);
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    sup::SupActions::ButtonAction(button);
    return;
  }
  if (type == TouchType::Cancelled) button->setScale(1);
  if (type != TouchType::Ended) return;
  button->stopAllActions();
  button->setScale(1);
  // Tested only after the button is back at full size; an earlier return would leave it in the
  // middle of its feedback once a door has been chosen.
  if (m_bRoomChosen) return;
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (Form* shop = scene ? UIFactory::instance()->showHouseForm() : nullptr) {
    scene->addChild(shop, formOrder(WINDOW_HOUSE));
  }
}

// ---- house change

void SelectForm::RefreshBuilding(reef::Ref*) {
  if (!m_pRoomImage) return;
  // A second change during a fade starts over from the fade-out; otherwise two chains would work
  // on the same image's opacity and texture.
  m_pRoomImage->stopAllActions();
  m_pRoomImage->runAction(reef::Sequence::create(
      reef::FadeOut::create(kFadeTime), reef::CallFunc::create([this] { RefreshBuildingCallback(); })));
}

void SelectForm::RefreshBuildingCallback() {
  // The texture is swapped between the two fades, while the old picture is faded out, so the
  // change itself is not seen.
  showHousePicture();
  m_pRoomImage->setOpacity(0);
  // Spawn starts both together, so the stars and the sound come as the new house begins to appear,
  // not after it.
  m_pRoomImage->runAction(reef::Spawn::create(reef::FadeIn::create(kFadeTime),
                                              reef::CallFunc::create([this] { HouseChangeAction(); })));
}

void SelectForm::HouseChangeAction() {
  // Takes away a burst left from a quick earlier change, so there is one at a time under this tag.
  removeChildByTag(kStarBurstTag);
  addEffect(kStarBurst, {m_winWidth * 0.5f, m_winHeight * 0.5f}, this, form_order::kHighPopup, kStarBurstTag);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_HOUSECHANGE, false);
  sup::SupActions::ButtonAction(m_pHousePanel);
}

// ---- photo

reef::Node* SelectForm::getPictureRender() {
  reef::Renderer* renderer = reef::Renderer::current();
  if (!renderer || !m_pRoot) return nullptr;
  auto* picture = reef::RenderTexture::create(static_cast<int>(m_winWidth), static_cast<int>(m_winHeight));
  if (!picture) return nullptr;
  picture->setPosition(m_winWidth * 0.5f, m_winHeight * 0.5f);
  // The button is hidden just for the drawing. Its earlier state is kept because it may have been
  // hidden already, and must then stay so.
  const bool buttonShown = m_pHouseButton && m_pHouseButton->isVisible();
  if (m_pHouseButton) m_pHouseButton->setVisible(false);
  picture->begin(*renderer);
  // Draws the layout alone: the menu bar, popups and star burst are children of the form, not of
  // m_pRoot, and so stay out of the picture.
  m_pRoot->visit(*renderer, reef::Mat4::identity(), 0);
  picture->end(*renderer);
  if (m_pHouseButton) m_pHouseButton->setVisible(buttonShown);
  // Handed over with no parent and no reference kept here; a caller that needs it for longer must
  // hold it itself.
  return picture;
}

Form* UIFactory::showSelectForm() { return show<SelectForm>(WINDOW_SELECT); }
