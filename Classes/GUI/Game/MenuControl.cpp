/*
 * Runs the menu bar: the fold-out buttons, the page arrows, the gold counter, the camera and the
 * gift box. init binds the widgets by name from the layout. m_bEnabled is the lock shared by the
 * fold-out and room buttons: opening, closing and the camera clear it, and the end of the fade or
 * of the flash sets it again. Room and page buttons reach the game scene through roomScene. The
 * gift box cycles between updatebox, which brings it and stops its own check, and hiddenbox, which
 * removes it and starts the check again.
 */
#include "GUI/Game/MenuControl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/MenuBarRoom.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/RoomTable.h"
#include "GUI/MessageBox.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "render/LayerColor.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ActionTimeline.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;
using SoundMapping::SOUND_EFFECT_CAMERA;
using SoundMapping::SOUND_EFFECT_DIANJI;
using SoundMapping::SOUND_EFFECT_LIWUDIAOLUO;

constexpr const char* kBoxKey = "MenuControl.updatebox";
// Longer than the 0.5 s slide of MenuClose, so the buttons have arrived before the end of the fade
// hides them.
constexpr float kFadeTime = 0.6f;
constexpr float kBoxFadeIn = 0.5f;
constexpr float kFlashFade = 0.3f;
constexpr float kFlashWait = 0.1f;

// The release stops the press action and sets the scale back to 1, since an action stopped halfway
// could leave the button at an in-between size.
void pressLook(reef::Ref* sender, TouchType type) {
  auto* node = dynamic_cast<reef::Node*>(sender);
  if (!node) return;
  if (type == TouchType::Began) sup::SupActions::ButtonAction(node);
  if (type == TouchType::Ended) {
    node->stopAllActions();
    node->setScale(1.0f);
  }
}

// Null unless the game scene is current, so callers use the result as their test for being in a
// room. The cast goes across from Scene to the interface MenuBarRoom, which needs the run-time
// check.
MenuBarRoom* roomScene() {
  if (SceneManager::instance()->getCurrentSceneId() != SCENE_GAME) return nullptr;
  return dynamic_cast<MenuBarRoom*>(SceneManager::instance()->getCurrentScene());
}

}  // namespace

MenuControl* MenuControl::create() {
  auto* menu = new MenuControl();
  return reef::autoreleasedIfInitialized(menu, menu->init());
}

// Both observers capture this, so the destructor has to take them off again.
MenuControl::MenuControl() {
  notify::observe(this, notify::kGiftVideoInRoom, [this](reef::Ref* object) { HidBox(object); });
  notify::observe(this, notify::kGoldChanged, [this](reef::Ref* object) { onGoldChanged(object); });
}

MenuControl::~MenuControl() {
  reef::NotificationCenter::instance().removeAllObservers(this);
  // There is a listener only if a gift box was ever brought. updatebox retained it, so it is
  // released here, after the dispatcher has let go of its callback into this object.
  if (m_pBoxListener) {
    reef::Director::instance().getEventDispatcher().removeEventListener(m_pBoxListener);
    m_pBoxListener->release();
  }
}

bool MenuControl::init() {
  if (!BaseControl::init()) return false;
  m_pMenuRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // Returns before the widgets are sought and before updatebox is scheduled, so an empty bar
  // brings no gift box.
  if (!m_pMenuRoot) return true;  // logged by the loader; an empty bar
  addChild(m_pMenuRoot, 1);
  using Handler = void (MenuControl::*)(reef::Ref*, TouchType);
  // Binds a member function to a button and skips a null one, so a button missing from the layout
  // costs only its own action.
  auto hook = [this](reef::ui::Button* button, Handler handler) {
    if (button)
      button->addTouchEventListener([this, handler](reef::Ref* s, TouchType t) { (this->*handler)(s, t); });
  };

  m_pMenuPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pMenuRoot, "Panel_menu"));
  if (m_pMenuPanel) {
    FormLayout::placeScaled(m_pMenuPanel);
    m_pOpenButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_open", kLayoutFile);
    m_pCloseButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_close", kLayoutFile);
    m_pHomeButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_home", kLayoutFile);
    m_pSoundOffButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_sound_off", kLayoutFile);
    m_pSoundOnButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_sound_on", kLayoutFile);
    m_pCameraButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_camera", kLayoutFile);
    m_pMoreButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_more", kLayoutFile);
    m_pToDressButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_todress", kLayoutFile);
    m_pToMakeupButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuPanel, "Button_tomakeup", kLayoutFile);
  }
  hook(m_pOpenButton, &MenuControl::onOpenButtonClicked);
  hook(m_pCloseButton, &MenuControl::onCloseButtonClicked);
  hook(m_pHomeButton, &MenuControl::onHomeButtonClicked);
  hook(m_pSoundOffButton, &MenuControl::onMusicOffButtonClicked);
  hook(m_pSoundOnButton, &MenuControl::onMusicOnButtonClicked);
  hook(m_pCameraButton, &MenuControl::onCameraButtonClicked);
  hook(m_pToDressButton, &MenuControl::onToDressButtonClicked);
  hook(m_pToMakeupButton, &MenuControl::onToMakeupButtonClicked);
  if (m_pCloseButton) m_pCloseButton->setVisible(false);
  if (m_pMoreButton) m_pMoreButton->setVisible(false);
  for (reef::ui::Button* button : {m_pHomeButton, m_pSoundOffButton, m_pSoundOnButton, m_pCameraButton}) {
    if (button) button->setOpacity(0);
  }
  // Folded away they are fully clear: hidden, they cost no drawing and take no touch.
  setFoldedButtonsShown(false);

  reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline(kLayoutFile);
  for (reef::ui::Button* button : {m_pToDressButton, m_pToMakeupButton}) {
    if (!button) continue;
    if (m_pOpenButton) {
      // Placed below the open button by 2.2 times its width: at a width of 100 that is 220 units.
      // The room buttons stay hidden until setToDressBtnVisible or setToMakeupBtnVisible shows
      // them.
      button->setPositionY(m_pOpenButton->getPositionY() - 2.2f * m_pOpenButton->getContentSize().width);
    }
    button->setVisible(false);
  }
  // The sparkles of the room buttons ("Particle_1" in each) follow the timeline "animation".
  if (timeline) {
    m_pMenuRoot->runAction(timeline);
    timeline->play("animation", true);
  }

  m_pLeftButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuRoot, "Button_left", kLayoutFile);
  m_pRightButton = sup::SupWidget::find<reef::ui::Button>(m_pMenuRoot, "Button_right", kLayoutFile);
  FormLayout::placeScaled(m_pLeftButton);
  FormLayout::placeScaled(m_pRightButton);
  hook(m_pLeftButton, &MenuControl::onLeftButtonClicked);
  hook(m_pRightButton, &MenuControl::onRightButtonClicked);

  m_pGoldPanel = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(m_pMenuRoot, "Image_gold_bg"));
  if (m_pGoldPanel) {
    FormLayout::placeScaled(m_pGoldPanel);
    m_pGoldIcon = reef::ui::seekNodeByName(m_pGoldPanel, "Image_gold");
    m_pGoldLabel =
        dynamic_cast<reef::ui::TextAtlas*>(reef::ui::seekNodeByName(m_pGoldPanel, "AtlasLabel_value"));
    m_pPlusImage = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(m_pGoldPanel, "Image_plus"));
    if (m_pPlusImage) m_pPlusImage->setVisible(false);
  } else {
    REEF_LOG_ERROR("%s has no gold panel Image_gold_bg", kLayoutFile);
  }
  if (Player* profile = player()) setGoldTotalSum(profile->totalGold);

  m_pBoxPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pMenuRoot, "Panel_1"));
  if (m_pBoxPanel) {
    FormLayout::placeScaled(m_pBoxPanel);
    m_pBoxAnchor = dynamic_cast<reef::ui::Widget*>(reef::ui::seekNodeByName(m_pBoxPanel, "Button_dev"));
    m_pBoxAnchorCamera =
        dynamic_cast<reef::ui::Widget*>(reef::ui::seekNodeByName(m_pBoxPanel, "Button_dev_camera"));
    if (m_pBoxAnchor) m_pBoxAnchor->setVisible(false);
    if (m_pBoxAnchorCamera) {
      // The widget is only a marker: its position is kept as the corner place of the gift box, and
      // the widget itself is hidden.
      m_boxPosCamera = m_pBoxAnchorCamera->getPosition();
      m_pBoxAnchorCamera->setVisible(false);
    }
    m_pBoxPanel->setVisible(false);
  }
  schedule([this](float dt) { updatebox(dt); }, kBoxKey, kBoxCheckInterval);
  return true;
}

// The icon's position is relative to its parent, so it is converted to world coordinates, afresh
// at each call so that it follows the panel. Without an icon the stored m_goldTarget is returned.
reef::Vec2 MenuControl::getGoldTarget() const {
  if (m_pGoldIcon && m_pGoldIcon->getParent()) {
    return m_pGoldIcon->getParent()->convertToWorldSpace(m_pGoldIcon->getPosition());
  }
  return m_goldTarget;
}

// A total above kGoldShownMax is shown as that maximum with the plus image; a total equal to it
// shows no plus, and -5 is shown as 0. Only the display is clamped, not the player's gold.
void MenuControl::setGoldTotalSum(int gold) {
  const bool capped = gold > kGoldShownMax;
  // The bar holds five digits and no sign.
  if (m_pGoldLabel) m_pGoldLabel->setString(std::to_string(std::clamp(gold, 0, kGoldShownMax)));
  if (m_pPlusImage) m_pPlusImage->setVisible(capped);
}

void MenuControl::onGoldChanged(reef::Ref* object) {
  // A notification that carries anything but an IntegerObject, null included, leaves the shown
  // total as it is.
  if (auto* total = dynamic_cast<reef::IntegerObject*>(object)) setGoldTotalSum(total->value());
}

void MenuControl::setToDressBtnVisible(bool visible) {
  if (m_pToDressButton) m_pToDressButton->setVisible(visible);
}

void MenuControl::setToMakeupBtnVisible(bool visible) {
  if (m_pToMakeupButton) m_pToMakeupButton->setVisible(visible);
}

void MenuControl::setLeftBtnVisible(bool visible) {
  if (m_pLeftButton) m_pLeftButton->setVisible(visible);
}

void MenuControl::setRightBtnVisible(bool visible) {
  if (m_pRightButton) m_pRightButton->setVisible(visible);
}

void MenuControl::setCommonPanelVisible(bool visible) {
  if (m_pMenuPanel) m_pMenuPanel->setVisible(visible);
}

// Fades one button. With enablesAfter the callback also ends the whole move: it hides the folded
// buttons after a fade-out and lifts the m_bEnabled lock. MenuOpen and MenuClose pass it for the
// home button alone, so the lock is lifted once per move.
void MenuControl::fadeButton(reef::ui::Button* button, bool in, bool enablesAfter) {
  if (!button) return;
  reef::FiniteTimeAction* fade = in ? static_cast<reef::FiniteTimeAction*>(reef::FadeIn::create(kFadeTime))
                                    : reef::FadeOut::create(kFadeTime);
  if (enablesAfter) {
    fade = reef::Sequence::create(fade, reef::CallFunc::create([this, in] {
                                    if (!in) setFoldedButtonsShown(false);
                                    m_bEnabled = true;
                                  }));
  }
  button->runAction(fade);
}

// The two sound buttons share one place, so the current sound setting picks which of them shows;
// with shown false both are hidden whatever the setting.
void MenuControl::setFoldedButtonsShown(bool shown) {
  const bool soundOn = SoundManage::instance()->isSoundOn();
  if (m_pHomeButton) m_pHomeButton->setVisible(shown);
  if (m_pCameraButton) m_pCameraButton->setVisible(shown);
  if (m_pSoundOnButton) m_pSoundOnButton->setVisible(shown && soundOn);
  if (m_pSoundOffButton) m_pSoundOffButton->setVisible(shown && !soundOn);
}

// Fans the buttons out from the open button's position. At a button height of 80 the gap is 90:
// home goes to the right, sound 90 down, the camera 180 down and the room buttons 3.8 * 90 + 20 =
// 362 down.
void MenuControl::MenuOpen(float) {
  if (!m_pOpenButton) return;
  setFoldedButtonsShown(true);
  const reef::Size size = m_pOpenButton->getContentSize();
  const reef::Vec2 origin = m_pOpenButton->getPosition();
  const float gap = size.height + 10;
  sup::SupActions::MoveTo2(m_pHomeButton, {origin.x + size.width + 10, origin.y}, 0.3f);
  sup::SupActions::MoveTo2(m_pSoundOffButton, {origin.x, origin.y - gap}, 0.3f);
  sup::SupActions::MoveTo2(m_pSoundOnButton, {origin.x, origin.y - gap}, 0.3f);
  sup::SupActions::MoveTo2(m_pCameraButton, {origin.x, origin.y - 2 * gap}, 0.25f);
  sup::SupActions::MoveTo2(m_pToDressButton, {origin.x, origin.y - (3.8f * gap + 20)}, 0.15f);
  sup::SupActions::MoveTo2(m_pToMakeupButton, {origin.x, origin.y - (3.8f * gap + 20)}, 0.15f);
  for (reef::ui::Button* button : {m_pHomeButton, m_pSoundOffButton, m_pSoundOnButton, m_pCameraButton,
                                   m_pToDressButton, m_pToMakeupButton}) {
    fadeButton(button, true, button == m_pHomeButton);
    sup::SupActions::PulseNode(button, 1.1f, 1.0f, 0.6f, false, false);
  }
  m_pOpenButton->setVisible(false);
  if (m_pCloseButton) m_pCloseButton->setVisible(true);
}

// Slides the four folding buttons back to the open button's position while they fade. The room
// buttons only slide and keep their visibility: at a width of 80 they end 2 * 90 = 180 below the
// open button.
void MenuControl::MenuClose(float duration) {
  if (!m_pOpenButton) return;
  const reef::Vec2 origin = m_pOpenButton->getPosition();
  const float width = m_pOpenButton->getContentSize().width;
  for (reef::ui::Button* button : {m_pHomeButton, m_pSoundOffButton, m_pSoundOnButton, m_pCameraButton}) {
    sup::SupActions::MoveTo(button, origin, duration);
    fadeButton(button, false, button == m_pHomeButton);
  }
  sup::SupActions::MoveTo(m_pToDressButton, {origin.x, origin.y - 2 * (width + 10)}, duration);
  sup::SupActions::MoveTo(m_pToMakeupButton, {origin.x, origin.y - 2 * (width + 10)}, duration);
  m_pOpenButton->setVisible(true);
  if (m_pCloseButton) m_pCloseButton->setVisible(false);
}

void MenuControl::onOpenButtonClicked(reef::Ref*, TouchType type) {
  if (type != TouchType::Ended || !m_bEnabled) return;
  // Locked until the home button's fade ends 0.6 s later; taps in between are dropped, so opening
  // and closing moves do not overlap.
  m_bEnabled = false;
  SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  MenuOpen(0);
}

void MenuControl::onCloseButtonClicked(reef::Ref*, TouchType type) {
  if (type != TouchType::Ended || !m_bEnabled) return;
  m_bEnabled = false;
  SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  MenuClose(0.5f);
}

void MenuControl::onHomeButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  // The answer comes later through onHomeBtnCallBack, and only a yes leaves for the home scene.
  AlertHandler handler;
  handler.target = this;
  handler.member = static_cast<SEL_AlertMember>(&MenuControl::onHomeBtnCallBack);
  showMessageBoxID("Item2", handler, MT_YESNO);
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE type, void*) {
  if (type == MBCLICK_YES) SceneManager::instance()->onStatusChanged(SCENE_HOME);
}

void MenuControl::onMusicOffButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  // The off button is the one shown while sound is off, so a tap on it turns sound on and swaps
  // the pair.
  SoundManage::instance()->setSoundOn(true);
  if (m_pSoundOffButton) m_pSoundOffButton->setVisible(false);
  if (m_pSoundOnButton) {
    m_pSoundOnButton->setVisible(true);
    m_pSoundOnButton->setOpacity(255);
  }
}

void MenuControl::onMusicOnButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  SoundManage::instance()->setSoundOn(false);
  if (m_pSoundOnButton) m_pSoundOnButton->setVisible(false);
  if (m_pSoundOffButton) {
    m_pSoundOffButton->setVisible(true);
    m_pSoundOffButton->setOpacity(255);
  }
}

void MenuControl::onCameraButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  // Locked through the flash, 0.3 s of fading and 0.1 s of waiting, and freed in onCameraCallback,
  // so a second tap within those 0.4 s takes no second photo.
  m_bEnabled = false;
  SoundManage::instance()->playSound(SOUND_EFFECT_CAMERA, false);
  const reef::Size window = reef::Director::instance().getWinSize();
  reef::LayerColor* flash = reef::LayerColor::create({255, 255, 255, 255}, window.width, window.height);
  if (!flash) {
    onCameraCallback();
    return;
  }
  // The flash covers the window wherever the menu bar sits.
  flash->setPosition(convertToNodeSpace({0, 0}));
  flash->setTag(kFlashTag);
  addChild(flash, kFlashOrder);
  flash->runAction(reef::Sequence::create(reef::FadeOut::create(kFlashFade),
                                          reef::DelayTime::create(kFlashWait),
                                          reef::CallFunc::create([this] { onCameraCallback(); })));
}

void MenuControl::onCameraCallback() {
  removeChildByTag(kFlashTag, true);
  SceneManager* scenes = SceneManager::instance();
  reef::Scene* scene = scenes->getCurrentScene();
  // A room photo is made from the background form and the heroine layer, a photo in the select
  // scene from that scene's form alone. In any other scene photo stays null and only the lock is
  // lifted.
  Form* photo = nullptr;
  if (MenuBarRoom* room = roomScene()) {
    photo = UIFactory::instance()->showPhotoForm(room->getBgForm(), room->getPersonLayer());
  } else if (scenes->getCurrentSceneId() == SCENE_SELECT) {
    photo = UIFactory::instance()->showPhotoForm(UIManager::instance()->findForm(WINDOW_SELECT), nullptr);
  }
  if (photo && scene) scene->addChild(photo, kPhotoFormOrder);
  m_bEnabled = true;
}

void MenuControl::onToDressButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  if (type == TouchType::Began) SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  switchRoom(ROOM_DRESS);
}

void MenuControl::onToMakeupButtonClicked(reef::Ref* sender, TouchType type) {
  if (!m_bEnabled) return;
  if (type == TouchType::Began) SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  switchRoom(ROOM_MAKEUP);
}

void MenuControl::switchRoom(EGameRoom room) {
  MenuBarRoom* scene = roomScene();
  const RoomEntry* row = roomEntry(room);
  // Checked before anything changes: outside the game scene, or for a room without a table row,
  // the tap switches nothing.
  if (!scene || !row) return;
  // The switch takes this menu bar away with its play form; it lives to the end of the handler.
  const reef::RefPtr<MenuControl> keep(this);
  scene->ExChangeAndBgAndGameForm(room);
  // Looked up after the switch, because the new room's form has to exist before its icons can be
  // refreshed.
  if (auto* form = dynamic_cast<GameForm*>(UIManager::instance()->findForm(row->formId))) form->RefreshIcon();
}

void MenuControl::onLeftButtonClicked(reef::Ref* sender, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  // The play form decides what the page turn does. The arrows do not look at m_bEnabled, so they
  // also work while the menu folds.
  if (MenuBarRoom* scene = roomScene()) {
    if (GameForm* form = scene->getGameForm()) form->LeftBtnCallBackFunc();
  }
}

void MenuControl::onRightButtonClicked(reef::Ref* sender, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SOUND_EFFECT_DIANJI, false);
  pressLook(sender, type);
  if (type != TouchType::Ended) return;
  if (MenuBarRoom* scene = roomScene()) {
    if (GameForm* form = scene->getGameForm()) form->RightBtnCallBackFunc();
  }
}

bool MenuControl::inRoomScene() { return SceneManager::instance()->getCurrentSceneId() == SCENE_GAME; }

void MenuControl::updatebox(float) {
  if (!inRoomScene() || !m_pBoxPanel || !SupSDK::instance()->canPlayVideo()) return;
  // Tests the pointer as well as the tag, because a box gets its tag only when its fade-in ends.
  // An open video form also holds a new box back.
  if (m_pBoxPanel->getChildByTag(kGiftBoxTag) || m_pGiftBox || UIManager::instance()->findForm(WINDOW_VIDEO))
    return;
  reef::SkeletonAnimation* box = reef::SkeletonAnimation::create(kBoxSkeleton, kBoxAtlas, 1.0f);
  if (!box) return;  // logged by the loader; the next check tries again
  Player* profile = player();
  // The room's table row chooses the place: the corner for rooms marked giftBoxInCorner, and also
  // when the layout has no Button_dev.
  const RoomEntry* row = profile ? roomEntry(profile->currentRoom) : nullptr;
  const bool inCorner = row && row->giftBoxInCorner;
  box->setPosition(inCorner || !m_pBoxAnchor ? m_boxPosCamera : m_pBoxAnchor->getPosition());
  box->setVisible(false);
  m_pBoxPanel->addChild(box, kGiftBoxOrder);
  // The bounds below are computed from the bones, so the skeleton is posed first.
  box->update(0);
  m_pGiftBox = box;
  m_pBoxBounds = std::make_unique<reef::SkeletonBounds>();
  m_pBoxBounds->update(box->getSkeleton(), true);
  // The touch area is the collision attachment, measured once in this pose and not again as the
  // box animates.
  m_pBoxPolygon = m_pBoxBounds->polygon(box->getSkeleton().getAttachment("collision", "collision"));
  box->setEventListener([](int, reef::TrackEntry*, const reef::AnimationEvent& event) {
    if (event.data && event.data->name == "sound") {
      SoundManage::instance()->playSound(SOUND_EFFECT_LIWUDIAOLUO, false);
    }
  });
  // The box stays hidden for the 0.5 s of the fade; the callback then starts its animation, tags
  // it and shows it. onTouchBeginListener asks for that tag, so an earlier touch on the place
  // opens nothing.
  box->runAction(reef::Sequence::create(reef::FadeIn::create(kBoxFadeIn), reef::CallFunc::create([this, box] {
                                          box->setToSetupPose();
                                          // std::rand() % 3 gives 0 to 2, so the names run from
                                          // stand_box01 to stand_box03.
                                          const int variant = 1 + std::rand() % 3;
                                          box->setAnimation(0, "stand_box0" + std::to_string(variant), true);
                                          box->setTag(kGiftBoxTag);
                                          for (const char* file : {kBoxGlow, kBoxStars}) {
                                            if (auto* particles = reef::ParticleSystem::create(file)) {
                                              particles->setPosition(0, 0);
                                              box->addChild(particles, 3);
                                            }
                                          }
                                          box->setVisible(true);
                                          m_pBoxPanel->setVisible(true);
                                        })));
  // On the box's own panel: the photo room hides "Panel_menu", and a hidden
  // node hears no touches.
  if (!m_pBoxListener) {
    m_pBoxListener = reef::EventListenerTouchOneByOne::create();
    // Made once and kept for later boxes; the retain keeps the pointer valid until the destructor
    // removes the listener.
    m_pBoxListener->retain();
    m_pBoxListener->setSwallowTouches(false);
    m_pBoxListener->onTouchBegan = [this](reef::Touch* touch, reef::Event* event) {
      return onTouchBeginListener(touch, event);
    };
    reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_pBoxListener,
                                                                                           m_pBoxPanel);
  }
  // The check rests while a box is out, until hiddenbox schedules it again. The early returns
  // above leave it running, so a check that brought no box is repeated.
  unschedule(kBoxKey);
}

bool MenuControl::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  reef::Node* parent = getParent();
  // The listener outlives each box, so the box, its tag and its polygon are tested before use.
  if (!parent || !parent->isVisible() || !inRoomScene() || !m_pGiftBox ||
      m_pGiftBox->getTag() != kGiftBoxTag || !m_pBoxPolygon) {
    return true;
  }
  // The polygon is in the skeleton's own coordinates, so the touch's start point is converted into
  // the box's space first.
  if (!m_pBoxPolygon->containsPoint(m_pGiftBox->convertToNodeSpace(touch->getStartLocation()))) return true;
  Form* popup = UIFactory::instance()->showVideoForm(3, 0);
  if (popup) {
    if (MenuBarRoom* scene = roomScene()) {
      if (GameForm* form = scene->getGameForm()) form->resetSubmenuItemID();
    }
    addChild(popup, kPopupOrder);
  }
  return true;
}

void MenuControl::hiddenbox() {
  // Removal with cleanup also stops a fade-in still running, whose callback would otherwise use
  // the removed box.
  if (m_pGiftBox) m_pGiftBox->removeFromParent(true);
  m_pGiftBox = nullptr;
  // The polygon was handed out by m_pBoxBounds, so its pointer is cleared along with the bounds.
  m_pBoxPolygon = nullptr;
  m_pBoxBounds.reset();
  if (m_pBoxPanel) m_pBoxPanel->removeChildByTag(kGiftBoxTag, true);
  schedule([this](float dt) { updatebox(dt); }, kBoxKey, kBoxCheckInterval);
}

void MenuControl::HidBox(reef::Ref*) { hiddenbox(); }
