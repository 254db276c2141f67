#include "GUI/SelectForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/MenuControl.h"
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

struct DoorPictures {
  const char* name;     // the door's widget
  const char* open;     // open door
  const char* pressed;  // swung open onto light, once chosen
  const char* locked;   // grey with a padlock
};

// By EGameRoom: spa, makeup, dress, photo.
constexpr DoorPictures kDoors[] = {
    {"Image_spa", "res/house/house_spa.png", "res/house/house_spa_dianji.png", nullptr},
    {"Image_makeup", "res/house/house_makeup.png", "res/house/house_makeup_dianji.png",
     "res/house/house_makeup_suo.png"},
    {"Image_dresseup", "res/house/house_dresseup.png", "res/house/house_dresseup_dianji.png",
     "res/house/house_dresseup_suo.png"},
    {"Image_photo", "res/house/house_photo.png", "res/house/house_photo_dianji.png",
     "res/house/house_photo_suo.png"},
};

constexpr const char* kTurnKey = "turnToGameScene";
constexpr const char* kUnlockMakeupKey = "unLockMakeupAndDressRoom";
constexpr const char* kUnlockCameraKey = "unLockCameraRoom";
constexpr const char* kNewHouseKey = "showNewHouse";
constexpr const char* kCustomerKey = "showMissionDialog";
constexpr float kCurtainOpenTime = 1.0f;
constexpr float kTipFlightTime = 0.5f;
constexpr float kTipWait = 2.5f;

// A customer who comes at the visit that shows off a new house waits until
// the house and its tip (none when it could not be loaded) have been shown:
// her dialog would cover both.
float customerAfterHouse(const reef::ui::ActionTimeline* tip) {
  const double tipSeconds = tip ? tip->getDuration() / reef::ui::ActionTimeline::kFramesPerSecond : 0.0;
  return SelectForm::kNewHouseDelay + kTipWait + kTipFlightTime + static_cast<float>(tipSeconds) + 0.3f;
}

bool savedFlag(const char* key) { return reef::SettingsStore::instance().getBool(key, false); }

bool validRoom(int room) { return room >= ROOM_SPA && room <= ROOM_PHOTO; }

}  // namespace

std::vector<std::string> SelectForm::doorPictures() {
  std::vector<std::string> pictures;
  for (const DoorPictures& door : kDoors) {
    for (const char* picture : {door.open, door.pressed, door.locked}) {
      if (picture) pictures.emplace_back(picture);
    }
  }
  return pictures;
}

SelectForm::SelectForm() : Form(WINDOW_SELECT) {
  notify::observe(this, notify::kRefreshBuilding, [this](reef::Ref* object) { RefreshBuilding(object); });
  observeMissionNotifications();
}

SelectForm::~SelectForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

bool SelectForm::isRoomLocked(int room) {
  switch (room) {
    case ROOM_MAKEUP:
    case ROOM_DRESS:
      return !savedFlag(Player::kMakeupLockKey);
    case ROOM_PHOTO:
      return !savedFlag(Player::kCameraLockKey);
    default:
      return false;
  }
}

bool SelectForm::init() {
  if (!Form::init()) return false;
  m_bRoomChosen = false;
  // A layout that cannot be loaded leaves the hub without its house (the loader says why).
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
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
  if (!profile) {
    REEF_LOG_ERROR("SelectForm: no player profile; the hub has no progression");
    return true;
  }
  profile->lastItemType = ITEM_TYPE_NONE;
  initMissionDialog();
  unLockRoomFunc();
  if (profile->customerId == ROLE_NONE) profile->customerId = 0;
  if (!HouseShop::isHouse(profile->currHouseId)) {
    if (profile->currHouseId != -1) {
      REEF_LOG_ERROR("SelectForm: the saved house %d is no house; the first house is used",
                     profile->currHouseId);
    }
    profile->saveCurrHouseID(HouseShop::kFirstHouse);
  }
  showHousePicture();
  if (profile->hubVisitCount != -1 && ++profile->hubVisitCount == kRatingVisit) askForRating();
  profile->missionItemApplied = false;
  schedule([this](float dt) { DropGiftTimer(dt); }, "DropGiftTimer", kGiftCheckInterval);
  return true;
}

void SelectForm::layOutHouse() {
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
  for (int room = 0; room < kDoorCount; ++room) {
    m_roomMarkers[room] = require(("im_" + std::to_string(room)).c_str());
  }
  m_pHousePanel = require("Panel_house");
  FormLayout::placeScaled(m_pHousePanel);
  m_pBaseImage = dynamic_cast<reef::ui::ImageView*>(require("Image_dizuo"));
  for (int room = 0; room < kDoorCount; ++room) {
    auto* door = dynamic_cast<reef::ui::ImageView*>(require(kDoors[room].name));
    m_doors[room] = door;
    if (!door) continue;
    door->setTouchEnabled(true);
    door->addTouchEventListener(
        [this, room](reef::Ref* sender, TouchType type) { onDoorTouched(room, sender, type); });
  }
  m_pRoomImage = dynamic_cast<reef::ui::ImageView*>(require("Image_room"));
  m_pBoothImage = dynamic_cast<reef::ui::ImageView*>(require("Image_datoutie"));
  m_pBoothLock = m_pBoothImage ? dynamic_cast<reef::ui::ImageView*>(require("Image_lock")) : nullptr;
  if (m_pBoothImage) m_pBoothImage->setVisible(false);
  m_pDevImage = dynamic_cast<reef::ui::ImageView*>(require("Image_dev"));
  if (m_pDevImage) m_pDevImage->setVisible(false);
}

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
    m_pTipNode = nullptr;
    return;
  }
  const reef::Size size = m_pHouseButton->getContentSize();
  m_pTipNode->setPosition(size.width * 0.5f, size.height * 0.5f);
  m_pTipNode->setVisible(false);
  m_pHouseButton->addChild(m_pTipNode);
  m_pTipNode->runAction(m_pTipTimeline);
  m_pTipTimeline->pause();
  reef::Node* tip = m_pTipNode;
  reef::ui::ActionTimeline* timeline = m_pTipTimeline;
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

void SelectForm::showHousePicture() {
  const ItemSubMenu* house = HouseShop::record(*player(), player()->currHouseId);
  if (m_pRoomImage && house) m_pRoomImage->loadTexture(house->image);
}

reef::ui::ImageView* SelectForm::getDoor(int room) const { return validRoom(room) ? m_doors[room] : nullptr; }

reef::SkeletonAnimation* SelectForm::getCurtain(int room) const {
  return validRoom(room) ? m_curtains[room] : nullptr;
}

reef::Node* SelectForm::getRoomMarker(int room) const {
  return validRoom(room) ? m_roomMarkers[room] : nullptr;
}

// ---- room unlocking

void SelectForm::unLockRoomFunc() {
  const bool makeupSaved = savedFlag(Player::kMakeupLockKey);
  const bool cameraSaved = savedFlag(Player::kCameraLockKey);
  if (!makeupSaved) {
    addCurtain(ROOM_MAKEUP);
    addCurtain(ROOM_DRESS);
    if (player()->makeupRoomOpen) {
      scheduleOnce([this](float dt) { unLockMakeupAndDressRoom(dt); }, kUnlockDelay, kUnlockMakeupKey);
    }
  }
  if (!cameraSaved) {
    addCurtain(ROOM_PHOTO);
    if (player()->photoRoomOpen) {
      scheduleOnce([this](float dt) { unLockCameraRoom(dt); }, kUnlockDelay, kUnlockCameraKey);
    }
  }
  if (makeupSaved && cameraSaved) {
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

void SelectForm::addCurtain(int room) {
  reef::ui::ImageView* door = m_doors[room];
  if (!door) return;
  door->loadTexture(kDoors[room].locked);
  auto* curtain = reef::SkeletonAnimation::create(kCurtainSkeleton, kCurtainAtlas, 1.0f);
  if (!curtain) return;
  curtain->setAnimation(0, kCurtainLocked, true);
  const reef::Size size = door->getContentSize();
  curtain->setPosition(size.width * 0.5f, size.height * 0.5f);
  if (room == ROOM_DRESS) curtain->setScaleX(-1);
  door->addChild(curtain);
  m_curtains[room] = curtain;
}

void SelectForm::openRoom(int room) {
  reef::ui::ImageView* door = m_doors[room];
  if (reef::SkeletonAnimation* curtain = m_curtains[room]) {
    curtain->setAnimation(0, kCurtainOpening, false);
    // Gone once it has opened: nothing is left to draw over the door.
    curtain->runAction(
        reef::Sequence::create(reef::DelayTime::create(kCurtainOpenTime), reef::RemoveSelf::create()));
    m_curtains[room] = nullptr;
  }
  if (!door) return;
  door->loadTexture(kDoors[room].open);
  const reef::Size size = door->getContentSize();
  addEffect(kUnlockSparkle, {size.width * 0.5f, size.height * 0.5f}, door, kEffectOrder);
}

void SelectForm::unLockMakeupAndDressRoom(float) {
  openRoom(ROOM_MAKEUP);
  openRoom(ROOM_DRESS);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_ROOMJIESUO, false);
  player()->saveRoomLockStatus();
}

void SelectForm::unLockCameraRoom(float) {
  openRoom(ROOM_PHOTO);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_ROOMJIESUO, false);
  player()->saveRoomLockStatus();
  if (newHouseToShow()) scheduleOnce([this](float dt) { showNewHouse(dt); }, kNewHouseDelay, kNewHouseKey);
}

bool SelectForm::newHouseToShow() {
  Player* profile = player();
  // The photo room owns the house at the shutter and leaves the show to the hub.
  if (profile->givenHouseUnshown) return true;
  return profile->firstPhotoTaken && savedFlag(Player::kFirstPhotoKey) &&
         !profile->GetSubMenuItemStatusByID(HouseShop::kGivenHouse);
}

void SelectForm::showNewHouse(float) {
  player()->grantSubMenuItem(HouseShop::kGivenHouse);
  if (Form* congratulation = UIFactory::instance()->showCongratulationForm(HouseShop::kGivenHouse)) {
    addChild(congratulation, form_order::kHighPopup);
  }
  showChangeHouseTip();
  player()->firstPhotoTaken = true;
  player()->givenHouseUnshown = false;
}

void SelectForm::addEffect(const char* file, reef::Vec2 position, reef::Node* parent, int order, int tag) {
  auto* effect = reef::ParticleSystem::create(file);
  if (!effect) return;
  effect->setPosition(position);
  effect->setAutoRemoveOnFinish(true);
  parent->addChild(effect, order, tag);
}

void SelectForm::showChangeHouseTip() {
  runAction(reef::Sequence::create(reef::DelayTime::create(kTipWait), reef::CallFunc::create([this] {
                                     m_pHouseBuyParticle = reef::ParticleSystem::create(kHouseBuySparkle);
                                     if (!m_pHouseBuyParticle) return;
                                     m_pHouseBuyParticle->setPosition(320 * SUP_SCALE_X, 500 * SUP_SCALE_Y);
                                     addChild(m_pHouseBuyParticle, kEffectOrder);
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
  if (isRoomLocked(room)) {
    // The factory gives none while a tip is open, so one tip shows.
    static constexpr int kTipModes[] = {-1, UnlockTipForm::kMakeup, UnlockTipForm::kDress,
                                        UnlockTipForm::kCamera};
    if (Form* tip = UIFactory::instance()->showUnlockTipForm(kTipModes[room]))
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
  if (type != TouchType::Ended || !player()) return;
  m_bRoomChosen = true;
  door->stopAllActions();
  door->setScale(1);
  door->setTouchEnabled(false);
  player()->currentRoom = room;
  door->loadTexture(kDoors[room].pressed);
  // Decoded during the turn's wait, so the loading screen opens without a stall.
  SceneManager::instance()->preloadPictures(LoadingForm::pictureFiles());
  scheduleOnce([this](float dt) { turnToGameScene(dt); }, kTurnDelay, kTurnKey);
}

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
  if (m_bRoomChosen) return;
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (Form* shop = scene ? UIFactory::instance()->showHouseForm() : nullptr) {
    scene->addChild(shop, formOrder(WINDOW_HOUSE));
  }
}

// ---- house change

void SelectForm::RefreshBuilding(reef::Ref*) {
  if (!m_pRoomImage) return;
  m_pRoomImage->stopAllActions();
  m_pRoomImage->runAction(reef::Sequence::create(
      reef::FadeOut::create(kFadeTime), reef::CallFunc::create([this] { RefreshBuildingCallback(); })));
}

void SelectForm::RefreshBuildingCallback() {
  showHousePicture();
  m_pRoomImage->setOpacity(0);
  m_pRoomImage->runAction(reef::Spawn::create(reef::FadeIn::create(kFadeTime),
                                              reef::CallFunc::create([this] { HouseChangeAction(); })));
}

void SelectForm::HouseChangeAction() {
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
  const bool buttonShown = m_pHouseButton && m_pHouseButton->isVisible();
  if (m_pHouseButton) m_pHouseButton->setVisible(false);
  picture->begin(*renderer);
  m_pRoot->visit(*renderer, reef::Mat4::identity(), 0);
  picture->end(*renderer);
  if (m_pHouseButton) m_pHouseButton->setVisible(buttonShown);
  return picture;
}

Form* UIFactory::showSelectForm() { return show<SelectForm>(WINDOW_SELECT); }
