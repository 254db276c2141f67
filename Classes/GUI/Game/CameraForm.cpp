/*
 * Runs the photo room as two modes of one form, a studio and a viewfinder, by showing and hiding
 * panels of a single layout. The camera button enters the viewfinder; the return button, or a
 * short timer after a photo, leads back through the same reset. While shooting, each scroll event
 * of the focus scale is turned into one zoom factor, from which the places and sizes of heroine,
 * boy and backdrop are worked out anew. Those figures live in other forms, which are looked up by
 * window id when needed and may be absent. Whether the boy is present is held both here and in the
 * player, and the two are set together.
 */
#include "GUI/Game/CameraForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupLayout.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "render/LayerColor.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

// The hint hand climbs this many points in one step and comes back in the next, so a full cycle
// takes one second.
constexpr float kHintRise = 100;
constexpr float kHintStep = 0.5f;
// The boy's y at full zoom and how much he grows.
constexpr float kBoyZoomedY = 400;
constexpr float kBoyZoomGrowth = 0.4f;
// How much bigger the heroine and the backdrop get at full zoom.
constexpr float kHeroineZoomGrowth = SUP_ROLE_SCALE_SPA - 0.5f;
// Added to a scale of 1, so the backdrop stands at 1.1 at half zoom and 1.2 at full zoom.
constexpr float kBackdropZoomGrowth = 0.2f;

void clickSound() { SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false); }

}  // namespace

CameraForm::CameraForm() : GameForm(WINDOW_CAMERA) {}

// The lens sound is stopped by the scroll check or by a later scroll event, and neither comes once
// the form is gone. A form destroyed in mid-scroll has to silence it here.
CameraForm::~CameraForm() {
  if (isLensSoundOn) SoundManage::instance()->stopSound(SoundMapping::SOUND_EFFECT_NIUJINGTOU);
}

void CameraForm::onEnter() { GameForm::onEnter(); }

// Finds a button and routes its touches to a member function. The listener holds a bare this, so
// the button must not outlive the form. The result is null when the name is missing or is not a
// button; callers test it or pass it to placeScaled, which accepts null.
reef::ui::Button* CameraForm::button(reef::Node* root, const char* name,
                                     void (CameraForm::*handler)(reef::Ref*, TouchType)) {
  auto* found = dynamic_cast<reef::ui::Button*>(sup::SupWidget::find(root, name, kLayoutFile));
  if (found)
    found->addTouchEventListener([this, handler](reef::Ref* s, TouchType t) { (this->*handler)(s, t); });
  return found;
}

// The three panels and the parts of the focus ring that the zoom reads are required, and init
// fails without them, which is why later methods use those pointers untested. Other buttons,
// labels and the hint hand are optional and tested where they are used.
bool CameraForm::init() {
  if (!GameForm::init()) return false;
  SupSDK::instance()->hideBannerAD();
  isBoyShown = true;
  REEF_LOG_DEBUG("CameraForm::init----begin/n");

  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) return false;
  addChild(m_pRoot);

  // The studio.
  studioPanel =
      dynamic_cast<reef::ui::Layout*>(sup::SupWidget::find(m_pRoot, "Panel_zhaoxiangguan", kLayoutFile));
  if (!studioPanel) return false;
  if (reef::ui::Button* camera = button(studioPanel, "Button_danfan", &CameraForm::onDanfanButtonClicked)) {
    // It stays on the floor on taller screens.
    camera->setPosition(camera->getPositionX() * SUP_SCALE_X, camera->getPositionY());
    sup::SupActions::RoteNode(camera, -5, 5, 0.05f, true, true);
  }
  FormLayout::placeScaled(button(studioPanel, "Button_house", &CameraForm::onHouseButtonClicked));
  if (reef::ui::Widget* booth = sup::SupWidget::find(studioPanel, "Button_datoutie", kLayoutFile)) {
    FormLayout::placeScaled(booth);
    booth->setVisible(false);
  }
  subMenuPanel =
      dynamic_cast<reef::ui::Layout*>(sup::SupWidget::find(studioPanel, "Panel_submenu_bg", kLayoutFile));
  if (!subMenuPanel) return false;
  FormLayout::placeScaled(subMenuPanel);
  subMenuPanel->setVisible(true);
  subMenuList = dynamic_cast<reef::ui::ScrollView*>(
      sup::SupWidget::find(subMenuPanel, "ScrollView_submenu", kLayoutFile));
  if (subMenuList) subMenuList->setScrollBarEnabled(false);
  if (reef::ui::Widget* templ = sup::SupWidget::find(subMenuPanel, kTemplateName, kLayoutFile))
    templ->setVisible(false);

  // The viewfinder.
  shootPanel = dynamic_cast<reef::ui::Layout*>(sup::SupWidget::find(m_pRoot, "Panel_paizhao", kLayoutFile));
  if (!shootPanel) return false;
  // The frame is both moved and stretched, so it follows the screen's proportions; the crosshair
  // and the ring are only moved and keep their shape.
  if (reef::ui::Widget* frame = sup::SupWidget::find(shootPanel, "Image_shiye", kLayoutFile)) {
    FormLayout::placeScaled(frame);
    FormLayout::stretchToScreen(frame);
  }
  FormLayout::placeScaled(sup::SupWidget::find(shootPanel, "Image_zhunxin", kLayoutFile));
  focusRing =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(shootPanel, "Image_jiaoju", kLayoutFile));
  if (!focusRing) return false;
  FormLayout::placeScaled(focusRing);
  focusScroll =
      dynamic_cast<reef::ui::ScrollView*>(sup::SupWidget::find(focusRing, "ScrollView_Scroll", kLayoutFile));
  focusScale =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(focusScroll, "Image_kedu", kLayoutFile));
  sup::SupWidget::find(focusRing, "Image_scrollPre", kLayoutFile);
  focusPointer =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(focusRing, "Image_zhizhen", kLayoutFile));
  focusHintHand =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(focusRing, "Image_hand", kLayoutFile));
  if (!focusScroll || !focusScale || !focusPointer) return false;
  focusScroll->setScrollBarEnabled(false);
  focusScroll->setBounceEnabled(false);
  // The jump is made before the listener is attached, so this first placement is not handled as a
  // scroll by the user. For the same reason the pointer's place is read by hand right after it.
  focusScroll->jumpToBottom();
  pointerPos = pointerOnScale();
  focusScroll->addEventListener(
      [this](reef::Ref* sender, reef::ui::ScrollView::EventType type) { onScrollJiaojuEvent(sender, type); });
  if (focusHintHand) {
    focusHintHand->setVisible(false);
    // The hand is shown until the player has scrolled the ring once; onScrollJiaojuEvent then
    // saves that and hides it.
    if (!player()->readIsShowTiaojiaoAni()) {
      focusHintHand->setVisible(true);
      // The two moves cancel out, so the hand does not drift however often the cycle repeats.
      focusHintHand->runAction(reef::RepeatForever::create(
          reef::Sequence::create(reef::MoveBy::create(kHintStep, {0, kHintRise}),
                                 reef::MoveBy::create(kHintStep, {0, -kHintRise}))));
    }
  }
  if (reef::ui::Button* shutter = button(shootPanel, "Button_paizhao", &CameraForm::onPaizhaoButtonClicked)) {
    FormLayout::placeScaled(shutter);
    sup::SupActions::PulseNode(shutter, 1.1f, 0.9f, 1.5f, true, true);
  }
  FormLayout::placeScaled(button(shootPanel, "Button_return", &CameraForm::onReturnButtonClicked));
  filmLabel =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(m_pRoot, "Image_jiaojuan", kLayoutFile));
  FormLayout::placeScaled(filmLabel);

  // The backdrops are the first choices.
  player()->lastItemType = kBackdropTool;
  if (const Item* backdrops = player()->getItemList()->getItemByID(kBackdropTool))
    RefreshSubMenu(backdrops->iconResIds);
  showPopAD(0, false);

  // The boy and the choices.
  boyPanel = dynamic_cast<reef::ui::Layout*>(sup::SupWidget::find(m_pRoot, "Panel_1", kLayoutFile));
  if (!boyPanel) return false;
  FormLayout::placeScaled(boyPanel);
  boyDressButton = button(boyPanel, "Button_yifu", &CameraForm::onButtonBoyDressClicked);
  if (boyDressButton) boyDressButtonHome = boyDressButton->getPosition();
  boyShowButton = button(boyPanel, "Button_renkai", &CameraForm::onButtonBoyKaiClicked);
  // This button and the next one are opposites: the one that brings the boy back is hidden while
  // he is shown. showBoy keeps them that way.
  if (boyShowButton) boyShowButton->setVisible(false);
  boyHideButton = button(boyPanel, "Button_renguan", &CameraForm::onButtonBoyGuanClicked);
  button(boyPanel, "Button_bei", &CameraForm::onButtonBoybeiClicked);
  button(boyPanel, "Button_te", &CameraForm::onButtonBoyteClicked);

  // The buttons of the boy's panel pick these two tools up from the item table, so they must be
  // made for a choice to have a current item.
  makeHiddenTool(kEffectTool);
  makeHiddenTool(kBackdropTool);
  return true;
}

// Gives a tool an invisible picture to stand on, since this room picks its tools by fixed buttons.
// The picture is tagged with the item type and added to the form first, then the tool is entered
// in the table under that type. If the factory makes no tool, no entry is written and the hidden
// picture stays behind as a plain child.
reef::Node* CameraForm::makeHiddenTool(int type) {
  reef::ui::ImageView* image = reef::ui::ImageView::create(player()->getIconResByID(type));
  image->setTag(type);
  image->setVisible(false);
  addChild(image);
  ItemBase* tool = ItemFactory::instance()->Create(static_cast<EGameItemType>(type), image, nullptr);
  if (!tool) return nullptr;
  itemTable[type] = tool;
  addChild(tool);
  return tool;
}

// Looked up on each call and not kept; null when there is no background form, which each caller
// has to allow for.
BgForm* CameraForm::bgForm() const {
  return dynamic_cast<BgForm*>(UIManager::instance()->findForm(WINDOW_BACKGROUND));
}

void CameraForm::ChangeCameraBg(bool studio) {
  if (BgForm* background = bgForm()) background->ChangeCameraBg(studio);
}

// Places the heroine at once, as zooming and the reset need; movePerson goes to the same layer but
// lets her glide.
void CameraForm::ModifyPersonPosition(reef::Vec2 position, float scale) {
  heroineLayer = UIManager::instance()->findForm(WINDOW_PERSON);
  if (auto* heroine = dynamic_cast<PersonLayer*>(heroineLayer)) heroine->setPersonPosition(position, scale);
}

void CameraForm::ModifyPersonBoyPosition(reef::Vec2 position, float scale) {
  boyLayer = UIManager::instance()->findForm(WINDOW_PERSON_BOY);
  if (auto* boy = dynamic_cast<PersonboyLayer*>(boyLayer)) boy->setPersonPosition(position, scale);
}

void CameraForm::movePerson(reef::Vec2 position, float scale) {
  heroineLayer = UIManager::instance()->findForm(WINDOW_PERSON);
  if (auto* heroine = dynamic_cast<PersonLayer*>(heroineLayer))
    heroine->MoveToPersonPosition(position, scale);
}

// Ids outside 164 to 167 are ignored, so 163 or 168 changes nothing. The entry's image is a name
// without its ending: "a" would give "a2.png" for the room panel and "a1.png" for the photo
// backdrop.
void CameraForm::RefreshBackgroundImage(int subMenuId) {
  if (subMenuId < kFirstBackdrop || subMenuId > kLastBackdrop) return;
  const ItemSubMenu* entry = player()->getItemSubMenuList()->getItemSubMenuByID(subMenuId);
  BgForm* background = bgForm();
  if (!entry || !background) return;
  background->RefreshBackground(entry->image + "2.png", entry->image + "1.png");
  // The scene keeps the choice across the trip to the boy's room.
  if (auto* scene = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene()))
    scene->setPhotoBackdrop(subMenuId);
}

void CameraForm::onDanfanButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type != TouchType::Ended) return;
  // The menu bar is optional. What is hidden from here on is put back by backToStudio, apart from
  // the side buttons and the film label, which stay hidden there too; a control added to one
  // method needs its counterpart in the other.
  if (menuControl) {
    menuControl->setRightBtnVisible(false);
    menuControl->setLeftBtnVisible(false);
    // The viewfinder shows only its own controls: the gold counter (and a
    // gift box) would sit on its corner frame.
    menuControl->setVisible(false);
  }
  studioPanel->setVisible(false);
  shootPanel->setVisible(true);
  if (filmLabel) filmLabel->setVisible(false);
  boyPanel->setVisible(false);
  // Lets scroll events act on the zoom again after an earlier photo had cleared it.
  isShooting = true;
  ChangeCameraBg(false);
  if (auto* heroine = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON)))
    heroine->showFishAnimation();
}

void CameraForm::onHouseButtonClicked(reef::Ref* sender, TouchType type) {
  auto* house = dynamic_cast<reef::Node*>(sender);
  if (type == TouchType::Began) {
    clickSound();
    sup::SupActions::ButtonAction(house);
  }
  if (type != TouchType::Ended) return;
  if (house) house->setScale(1.0f);
  SceneManager::instance()->onStatusChanged(SCENE_SELECT);
}

void CameraForm::onButtonBoybeiClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type != TouchType::Ended) return;
  currentItem = itemTable[kBackdropTool];
  const Item* record = player()->getItemList()->getItemByID(kBackdropTool);
  // The list is refilled only for a record marked as having several choices; otherwise the current
  // tool changes and the old list stays.
  if (record && record->isMultiple == 1) RefreshSubMenu(record->iconResIds);
}

void CameraForm::onButtonBoyteClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type != TouchType::Ended) return;
  currentItem = itemTable[kEffectTool];
  REEF_LOG_DEBUG("m_pCurrItem->getTag();%d", currentItem ? currentItem->getTag() : -1);
  const Item* record = player()->getItemList()->getItemByID(kEffectTool);
  if (record && record->isMultiple == 1) RefreshSubMenu(record->iconResIds);
}

void CameraForm::onButtonBoyDressClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type != TouchType::Ended) return;
  // The switch to the boy's dress room is an operation of the game scene, so both the scene id and
  // the type of the running scene are checked; elsewhere the tap does nothing.
  if (SceneManager::instance()->getCurrentSceneId() != SCENE_GAME) return;
  if (auto* scene = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene()))
    scene->ExChangeAndBgAndGameForm(ROOM_DRESS_BOY);
}

// Sets two flags that must agree: the form's own is read by the zoom and handed to the magazine
// cover, the player's is read by backToStudio. The heroine glides to (320, 670) when the boy
// leaves and to the shared place when he returns, at scale 0.25 in both cases.
void CameraForm::showBoy(bool shown) {
  if (boyDressButton) boyDressButton->setVisible(shown);
  player()->boyHidden = !shown;
  if (boyHideButton) boyHideButton->setVisible(shown);
  if (boyShowButton) boyShowButton->setVisible(!shown);
  movePerson(shown ? SUP_ROLE_CAMER_VECDRESSPOSFAR : ONCE_ROLE_CAMER_VECDRESSPOSFAR,
             ONCE_ROLE_CAMER_SCALE_DRESSFAR);
  boyLayer = UIManager::instance()->findForm(WINDOW_PERSON_BOY);
  if (boyLayer) boyLayer->setVisible(shown);
  isBoyShown = shown;
}

void CameraForm::onButtonBoyGuanClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type == TouchType::Ended) showBoy(false);
}

void CameraForm::onButtonBoyKaiClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) clickSound();
  if (type == TouchType::Ended) showBoy(true);
}

// The pointer is fixed on the ring while the scale slides beneath it, so its place is taken to
// world space and from there into the scale's. If an unscaled scale slides down 30 points, the y
// read here grows by 30.
reef::Vec2 CameraForm::pointerOnScale() const {
  const reef::Vec2 world = focusPointer->getParent()->convertToWorldSpace(focusPointer->getPosition());
  return focusScale->convertToNodeSpace(world);
}

// With a bottom of 54 and a range of 145, y = 54 gives 0, y = 126.5 gives 0.5 and y = 199 gives 1.
// Nothing is clamped: y = 40 would give about -0.1, and the figures would shrink below their home
// size.
float CameraForm::zoomFactor() const { return (pointerPos.y - kScaleBottom) / kScaleRange; }

void CameraForm::onScrollJiaojuEvent(reef::Ref*, reef::ui::ScrollView::EventType type) {
  // After the shutter has cleared the flag, scrolling only silences the lens. This keeps the zoom
  // as it was for the photo, and keeps the scale's later jump to the bottom from moving the
  // figures.
  if (!isShooting) {
    SoundManage::instance()->stopSound(SoundMapping::SOUND_EFFECT_NIUJINGTOU);
    isLensSoundOn = false;
    return;
  }
  if (type == reef::ui::ScrollView::EventType::Scrolling) {
    if (!player()->readIsShowTiaojiaoAni()) {
      if (focusHintHand) {
        focusHintHand->stopAllActions();
        focusHintHand->setVisible(false);
      }
      player()->saveIsShowTiaojiaoAni();
    }
    // Scroll events come in a stream; the flag makes the first one start the sound and the check
    // for its end, and the rest leave both alone.
    if (!isLensSoundOn) {
      SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_NIUJINGTOU, true);
      isLensSoundOn = true;
      schedule([this](float dt) { judgeScrollStop(dt); }, kStopCheckKey, kStopCheckInterval);
    }
  }
  // Must come before zoomFactor, which works from the stored place. It is done for every event
  // type, so the last position of a scroll is taken in too.
  pointerPos = pointerOnScale();
  const float a = zoomFactor();

  const reef::Vec2 heroineHome = isBoyShown ? SUP_ROLE_CAMER_VECDRESSPOSFAR : ONCE_ROLE_CAMER_VECDRESSPOSFAR;
  // A straight line between two places: at factor 0 she stands at her home, at 1 at the spa
  // height, at 0.5 halfway, with x unchanged. The home depends on whether the boy is shown, so
  // that she does not jump sideways when zooming begins.
  ModifyPersonPosition({heroineHome.x, heroineHome.y - a * (heroineHome.y - SUP_ROLE_VECSPAPOS.y)},
                       kHeroineZoomGrowth * a + SUP_ROLE_SCALE_DRESSFAR);
  const reef::Vec2 boyHome = SUP_ROLE_BOY_VECDRESSPOSFAR;
  // The same line for the boy, ending at y = 400. At half zoom his scale has grown by 0.2, at full
  // zoom by 0.4. He is placed even while hidden.
  ModifyPersonBoyPosition({boyHome.x, boyHome.y - a * (boyHome.y - kBoyZoomedY)},
                          kBoyZoomGrowth * a + SUP_ROLE_BOY_SCALE_DRESSFAR);
  if (BgForm* background = bgForm()) background->ChangeBgScale(kBackdropZoomGrowth * a + 1);
}

void CameraForm::judgeScrollStop(float) {
  if (isLensSoundOn && pointerPos != lastPointerPos) {
    lastPointerPos = pointerPos;
    return;
  }
  if (isLensSoundOn) {
    SoundManage::instance()->stopSound(SoundMapping::SOUND_EFFECT_NIUJINGTOU);
    isLensSoundOn = false;
  }
  // Also reached when a scroll event has already stopped the sound; the next scroll schedules the
  // check afresh.
  unschedule(kStopCheckKey);
}

void CameraForm::onPaizhaoButtonClicked(reef::Ref*, TouchType type) {
  // A press during the flash is ignored, because the shutter becomes ready again only in
  // PaizhaoCallback. Otherwise one photo could open two covers.
  if (type != TouchType::Ended || !shutterReady) return;
  isShooting = false;
  shutterReady = false;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CAMERA, false);
  reef::LayerColor* flash = reef::LayerColor::create({255, 255, 255, 255}, m_winWidth, m_winHeight);
  flash->setPosition(0, 0);
  addChild(flash, kFlashOrder, kFlashTag);
  // The callback comes 0.4 s after the press: 0.3 s of fading and 0.1 s of rest. The sequence runs
  // on the flash, a child of the form, and the tag lets the callback find and remove it.
  flash->runAction(reef::Sequence::create(reef::FadeOut::create(kFlashFade),
                                          reef::DelayTime::create(kFlashRest),
                                          reef::CallFunc::create([this] { PaizhaoCallback(); })));
  if (!reef::SettingsStore::instance().getBool(Player::kFirstPhotoKey, false)) rewardFirstPhoto();
}

void CameraForm::rewardFirstPhoto() {
  // The house is the photo's reward; owning it is saved now, so that nothing
  // on the way back to the hub can lose it. The hub shows it off.
  player()->grantSubMenuItem(kPhotoHouse);
  // The stored flag is what the shutter tests, so the reward is given once. The player's two flags
  // carry the same news in memory, and the flush comes last to take in the stored flag.
  reef::SettingsStore& store = reef::SettingsStore::instance();
  store.setBool(Player::kFirstPhotoKey, true);
  player()->firstPhotoTaken = true;
  player()->givenHouseUnshown = true;
  store.flush();
}

void CameraForm::PaizhaoCallback() {
  removeChildByTag(kFlashTag);
  reef::Scene* running = reef::Director::instance().getRunningScene();
  auto* scene = dynamic_cast<GameScene*>(running);
  // A running game scene supplies its own background and heroine; under any other scene they are
  // looked up among the open forms.
  Form* background = scene ? static_cast<Form*>(scene->getBgForm()) : bgForm();
  Form* heroine = scene ? scene->getPersonLayer() : UIManager::instance()->findForm(WINDOW_PERSON);
  if (Form* cover = UIFactory::instance()->showMagazineForm(background, heroine, isBoyShown)) {
    // The cover goes into the scene and not into this form. Its order of 5 puts it above the
    // room's layers, which use 0 to 3.
    if (running) running->addChild(cover, formOrder(WINDOW_MAGAZINE));
  }
  shutterReady = true;
  // The figures keep their zoomed places until the cover has been made from them; the reset
  // follows 0.2 s later.
  scheduleOnce([this](float dt) { initPersonPos(dt); }, kBackToStudioDelay, "initPersonPos");
}

void CameraForm::initPersonPos(float) { backToStudio(); }

void CameraForm::onReturnButtonClicked(reef::Ref* sender, TouchType type) {
  if (type == TouchType::Began) {
    clickSound();
    sup::SupActions::ButtonAction(dynamic_cast<reef::Node*>(sender));
    if (player()->headwearShown) player()->headwearShown = false;
  }
  if (type == TouchType::Ended) backToStudio();
}

// Shared end of both ways out of the viewfinder, by the return button or after a photo. It undoes
// onDanfanButtonClicked and puts the figures back at their studio places.
void CameraForm::backToStudio() {
  if (menuControl) {
    menuControl->setRightBtnVisible(false);
    menuControl->setLeftBtnVisible(false);
    menuControl->setVisible(true);
  }
  studioPanel->setVisible(true);
  shootPanel->setVisible(false);
  if (filmLabel) filmLabel->setVisible(false);
  boyPanel->setVisible(true);
  ChangeCameraBg(true);
  // Goes by the player's flag, which showBoy sets along with the form's own, to choose the
  // heroine's place with or without the boy.
  if (!player()->boyHidden) {
    ModifyPersonPosition(SUP_ROLE_CAMER_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR);
  } else {
    ModifyPersonPosition(SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_CAMER_SCALE_DRESSFAR);
  }
  ModifyPersonBoyPosition(SUP_ROLE_BOY_VECDRESSPOSFAR, SUP_ROLE_BOY_SCALE_DRESSFAR);
  // Takes the focus scale back to its no-zoom end, so the next visit to the viewfinder does not
  // begin with the old setting on the ring.
  focusScroll->jumpToBottom();
  if (auto* heroine = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON)))
    heroine->hideFishAnimation();
}

Form* UIFactory::showCameraForm() { return show<CameraForm>(WINDOW_CAMERA); }
