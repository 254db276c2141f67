// The hub's customers, gift box and lucky-draw prizes.
//
// Once every room is open each opening brings a customer to one room door
// with her wish bubble, after a short dialog; while a rewarded video is
// ready a gift box drops in, whose video opens the lucky draw; the draw's
// prizes fly into the house. A prize is saved by the draw the moment it is
// won: here the coins and the count only show it arriving.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Entity/DialogTextData.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/CoinCountUp.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/MissionDraw.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UILuckyForm.h"
#include "GUI/UIManager.h"
#include "GUI/UIMask.h"
#include "GUI/VideoForm.h"
#include "GUI/WellDoneForm.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupLayout.h"
#include "Support/SupRandom.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/ValueObjects.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kTalkSkeleton = "res/home/duihuakuang.json";
constexpr const char* kTalkAtlas = "res/home/duihuakuang.atlas";
// Indexed by the customer id, which showMissionDialog clamps to 0..2; a further customer needs an
// entry here and a wider clamp.
constexpr const char* kTalkAnimations[] = {"animation", "animation2", "animation3"};
constexpr const char* kBubbleImage = "res/common/common_demand.png";
constexpr const char* kVanish = "res/house/effect_xiaoshi.plist";
constexpr const char* kFlight = "res/house/effect_feixing.plist";
constexpr const char* kAppear1 = "res/house/effect_chuxian01.plist";
constexpr const char* kAppear2 = "res/house/effect_chuxian02.plist";
constexpr const char* kGoldCounterLayout = "jiesuan_lucky.csb";
constexpr const char* kCollision = "collision";
constexpr const char* kDropGiftKey = "DropGiftTimer";
constexpr const char* kHideDialogKey = "HideMissionDialogAndPlayAni";
constexpr int kPrizeSpriteTag = 5000;
constexpr int kPrizeGlowTag = 2221;
// The prize sprite (order 0), the coins (10) and the gold counter (11) are siblings of the mask on
// the form, so 23 puts the mask above them.
constexpr int kMaskOrder = 23;
constexpr int kDialogOrder = 20;
constexpr int kCoinOrder = 10;
constexpr int kGoldCounterOrder = 11;
// A larger win still flies 30 coins; the rest is counted in m_countBase before the first one
// lands.
constexpr int kMaxPrizeCoins = 30;
// Shared out among the coins: 30 coins give a step of 0.1 s, 10 coins a step of 0.3 s.
constexpr float kGoldFlightSeconds = 3.0f;
constexpr float kCountHold = 0.1f;

// The node's anchor point in world space.
reef::Vec2 worldPositionOf(const reef::Node* node) {
  // A position is held in the parent's space, so the parent does the conversion; a node without a
  // parent gives its position unchanged.
  const reef::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Prize notifications carry their number as decimal text. A null object, an object of another type
// or text that does not start with a number gives 0.
int decimalPayload(reef::Ref* object) {
  auto* text = dynamic_cast<reef::TextObject*>(object);
  return text ? std::atoi(text->value().c_str()) : 0;
}

}  // namespace

// Ties the video and lucky-draw notifications to their handlers. The lambdas capture this form, so
// the observations must not outlive it.
void SelectForm::observeMissionNotifications() {
  notify::observe(this, notify::kGiftVideoInHub, [this](reef::Ref* object) { onHidebaoxiang(object); });
  notify::observe(this, notify::kWatchVideoGift,
                  [this](reef::Ref* object) { FinishWatchVideoBaoXiang(object); });
  notify::observe(this, notify::kItemPrizeWon, [this](reef::Ref* object) { showdaojuluky(object); });
  notify::observe(this, notify::kGoldPrizeWon, [this](reef::Ref* object) { ShowJiesuanLucky(object); });
}

// --- the mission

void SelectForm::initMissionDialog() {
  // Lets HideMissionDialogAndPlayAni run once for the dialog set up here.
  m_bDialogClosed = false;
  if (!m_pRoot) return;
  m_pMissionLayer = reef::ui::seekWidgetByName(m_pRoot, "Panel_geceng");
  if (m_pMissionLayer) {
    m_pMissionLayer->setPosition(0, 0);
    FormLayout::stretchToScreen(m_pMissionLayer);
    // Hidden until showMissionDialog turns it on; from then on a tap on the layer closes the
    // dialog early.
    m_pMissionLayer->setVisible(false);
    m_pMissionLayer->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onMissionLayoutClicked(sender, type); });
    m_pMissionLayer->setLocalZOrder(kDialogOrder);
  }
  m_pDialogBox = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(m_pRoot, "Image_duihualan"));
  // Without the box the avatar holder stays null as well, and showMissionDialog takes its path
  // without a dialog.
  if (!m_pDialogBox) {
    REEF_LOG_ERROR("%s has no Image_duihualan; customers come without their dialog", kLayoutFile);
    return;
  }
  // The resting place must be read before the next statement moves the box below the lower screen
  // edge; showMissionDialog slides it back up to this point.
  m_dialogHome = {m_pDialogBox->getPositionX() * SUP_SCALE_X, m_pDialogBox->getPositionY() * SUP_SCALE_Y};
  m_pDialogBox->setPosition(m_dialogHome.x, -m_pDialogBox->getContentSize().height);
  FormLayout::stretchToScreen(m_pDialogBox);
  m_pDialogText = dynamic_cast<reef::ui::Text*>(reef::ui::seekWidgetByName(m_pDialogBox, "Text_words"));
  m_pAvatarHolder = reef::ui::seekNodeByName(m_pDialogBox, "Panel_pos");
  // The talking head stays out of sight until the box has finished sliding in.
  if (m_pAvatarHolder) m_pAvatarHolder->setVisible(false);
}

// Hands the profile's last mission to the draw and passes the new one out through the references.
// It does not test the player, so the caller must have done so; it saves nothing in the profile
// itself.
void SelectForm::randomAllData(int& room, int& customer, int& item) {
  Player* profile = player();
  const Mission mission =
      MissionDraw::next(*profile, {profile->customerId, profile->missionRoom, profile->missionItemId});
  room = mission.room;
  customer = mission.customer;
  item = mission.item;
}

// Draws a mission, records it in the profile and builds the hidden customer at her door. It has to
// run before showMissionDialog, which reads the recorded item and reveals m_pCustomerImage. When
// no item is drawn, the profile keeps its previous mission.
void SelectForm::AssignmentSystem() {
  Player* profile = player();
  if (!profile) return;
  int room = -1, customer = -1, item = -1;
  randomAllData(room, customer, item);
  if (item < 0) return;  // no entry to ask for: no customer this time
  profile->customerId = customer;
  profile->missionRoom = room;
  profile->missionItemId = item;
  REEF_LOG_DEBUG("cur item is %d", item);

  reef::ui::ImageView* door = getDoor(room);
  // Customer ids count from 0 and the pictures from 1: customer 0 uses house_girl_1.png and
  // house_person_glow1.png.
  const std::string number = std::to_string(customer + 1);
  m_pCustomerImage = reef::ui::ImageView::create("res/house/house_girl_" + number + ".png");
  if (!door || !m_pCustomerImage) return;
  m_pCustomerImage->setPosition(76, 141);
  m_pCustomerImage->setScale(0.8f);
  m_pCustomerImage->setVisible(false);
  m_pGlowImage = reef::ui::ImageView::create("res/house/house_person_glow" + number + ".png");
  if (m_pGlowImage) {
    // The glow is a child of the customer, so it is centred in her own unscaled size and shrinks
    // with her 0.8 scale; order -1 draws it behind her.
    const reef::Size size = m_pCustomerImage->getContentSize();
    m_pGlowImage->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_pGlowImage->setVisible(false);
    m_pCustomerImage->addChild(m_pGlowImage, -1);
  }
  door->addChild(m_pCustomerImage);
  // Her wish bubble reaches over the door above: her door is drawn last.
  door->setLocalZOrder(1);

  // The bubble's picture is mirrored, the wished-for entry in it is not.
  auto* bubble = reef::Sprite::create(kBubbleImage);
  const ItemSubMenu* entry = profile->getItemSubMenuList()->getItemSubMenuByID(item);
  if (!bubble) return;
  bubble->setFlippedX(true);
  bubble->setPosition(141, 183);
  bubble->setScale(0.6f);
  m_pCustomerImage->addChild(bubble);
  // An unknown item leaves the bubble empty, and the customer still comes.
  if (entry) {
    if (auto* icon = reef::ui::ImageView::create(entry->missionIcon)) {
      icon->setPosition(77, 93);
      // As a child of the bubble, the icon is placed in the bubble's own coordinates and pulses
      // along with it.
      bubble->addChild(icon);
    }
  }
  // The two scales are absolute, not relative to the current one: 0.66 and 0.54, ten percent
  // either side of the 0.6 set above. Change all three together.
  sup::SupActions::PulseNode(bubble, 0.6f * 1.1f, 0.6f * 0.9f, 1.0f, true, true);
}

// Shows the wish of the mission that AssignmentSystem recorded, then leaves the closing to a tap
// on the layer or to a 5 s timer, whichever comes first. Without a customer or an item it does
// nothing.
void SelectForm::showMissionDialog() {
  Player* profile = player();
  if (!profile || !m_pCustomerImage || profile->missionItemId < 0) return;
  const ItemSubMenu* entry = profile->getItemSubMenuList()->getItemSubMenuByID(profile->missionItemId);
  const DialogTextDataList* dialogs = profile->getDialogTextDataList();
  const DialogTextData* lines = entry && dialogs ? dialogs->getDialogTextDataByID(entry->dialogId) : nullptr;
  // A dialog id of -1 means the entry has no dialog, which is not logged as an error. In each of
  // these cases the customer is simply shown at once, without the flight and the glow.
  if (!entry || entry->dialogId == -1 || !lines || !m_pDialogBox || !m_pMissionLayer) {
    if (entry && entry->dialogId != -1 && !lines)
      REEF_LOG_ERROR("mission: no dialog %d for entry %d; the customer comes without it", entry->dialogId,
                     entry->id);
    m_pCustomerImage->setVisible(true);
    return;
  }
  // The wish on screen and spoken aloud, for those who cannot read yet.
  const int line = std::rand() % 2 == 0 ? 1 : 2;
  if (m_pDialogText) m_pDialogText->setString(line == 1 ? lines->dialog1 : lines->dialog2);
  // The same line number picks both the text and the voice file, so what is heard matches what is
  // read.
  reef::AudioEngine::instance().playEffect(wishVoiceFile(entry->dialogId, line), false, 1.0f, 0.0f, 1.0f);
  if (m_pAvatarHolder) {
    if (auto* head = reef::SkeletonAnimation::create(kTalkSkeleton, kTalkAtlas, 1.0f)) {
      // Keeps the index inside the three talk animations: a customer id of 5 would use index 2,
      // "animation3".
      const int customer = std::clamp(profile->customerId, 0, 2);
      head->setAnimation(0, kTalkAnimations[customer], true);
      head->setScale(0.5f);
      m_pAvatarHolder->addChild(head);
    }
  }
  m_pMissionLayer->setVisible(true);
  m_pMissionLayer->setTouchEnabled(true);
  m_pDialogBox->runAction(
      reef::Sequence::create(reef::MoveTo::create(0.5f, m_dialogHome), reef::CallFunc::create([this] {
                               if (m_pAvatarHolder) m_pAvatarHolder->setVisible(true);
                             })));
  // The key lets HideMissionDialogAndPlayAni cancel this timer when a tap closes the dialog first.
  scheduleOnce([this](float dt) { HideMissionDialogAndPlayAni(dt); }, 5.0f, kHideDialogKey);
}

// The press gives the click sound and the release closes the dialog; moved and cancelled touches
// do nothing.
void SelectForm::onMissionLayoutClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  } else if (type == TouchType::Ended) {
    // Turned off first, so that a second tap cannot come in while the closing animation runs.
    if (m_pMissionLayer) m_pMissionLayer->setTouchEnabled(false);
    HideMissionDialogAndPlayAni(0);
  }
}

// Closes the dialog and turns the talking head into the customer at the door. Counted from the
// call: the head vanishes at 0 s, the particle flies from 0.5 s to 1.5 s, then the box slides out
// while the customer fades in until 2.0 s. Tap and timer both lead here; the flag makes the later
// one return at once.
void SelectForm::HideMissionDialogAndPlayAni(float) {
  if (m_bDialogClosed || !m_pAvatarHolder || !m_pCustomerImage || !m_pDialogBox) return;
  m_bDialogClosed = true;
  unschedule(kHideDialogKey);
  // Both points are taken before anything moves and are converted to the form's space, because the
  // effects are added to the form while the head and the customer sit deeper in the tree.
  m_avatarPos = convertToNodeSpace(worldPositionOf(m_pAvatarHolder));
  m_customerPos = convertToNodeSpace(worldPositionOf(m_pCustomerImage));

  auto vanish = reef::CallFunc::create([this] {
    addEffect(kVanish, m_avatarPos, this, kEffectOrder);
    m_pAvatarHolder->setVisible(false);
  });
  auto fly = reef::CallFunc::create([this] {
    m_pFlyingParticle = reef::ParticleSystem::create(kFlight);
    if (!m_pFlyingParticle) return;
    m_pFlyingParticle->setPosition(m_avatarPos);
    addChild(m_pFlyingParticle, kEffectOrder);
    // The 1.0 s flight equals the delay before the appear step, so the particle arrives just as
    // the customer's effects start. Change the two times together.
    m_pFlyingParticle->runAction(
        reef::Sequence::create(reef::MoveTo::create(1.0f, m_customerPos), reef::Hide::create()));
  });
  auto appear = reef::CallFunc::create([this] {
    m_pDialogBox->runAction(
        reef::MoveTo::create(0.5f, {m_pDialogBox->getPositionX(), -m_pDialogBox->getContentSize().height}));
    if (auto* ring = reef::ParticleSystem::create(kAppear1)) {
      ring->setScaleY(1.3f);
      ring->setPosition(m_customerPos);
      addChild(ring, kEffectOrder);
    }
    addEffect(kAppear2, m_customerPos, this, kEffectOrder);
    m_pCustomerImage->setVisible(true);
    // She is made visible but fully transparent first, so that the fade starts from nothing.
    m_pCustomerImage->setOpacity(0);
    m_pCustomerImage->runAction(
        reef::Sequence::create(reef::FadeIn::create(0.5f), reef::CallFunc::create([this] {
                                 // The layer stays up until the customer has faded in, and only
                                 // then uncovers the hub.
                                 if (m_pMissionLayer) m_pMissionLayer->setVisible(false);
                               })));
    if (m_pGlowImage) {
      m_pGlowImage->setVisible(true);
      m_pGlowImage->setOpacity(0);
      // The glow swells for half a second and is hidden the moment it is full, as a single flash
      // behind the customer.
      m_pGlowImage->runAction(reef::Sequence::create(reef::FadeIn::create(0.5f), reef::Hide::create()));
    }
  });
  runAction(reef::Sequence::create(vanish, reef::DelayTime::create(0.5f), fly, reef::DelayTime::create(1.0f),
                                   appear));
}

// --- the gift box

void SelectForm::DropGiftTimer(float) {
  if (!m_pRoot || !SupSDK::instance()->canPlayVideo() || m_pRoot->getChildByTag(kGiftBoxTag) ||
      UIManager::instance()->findForm(WINDOW_VIDEO)) {
    return;
  }
  // One number picks a matching set of animations. With n = 2 the box plays diaoluo_box02 and
  // stand_box02 once each, then loops qipao_02.
  const int n = sup::SupRandom::between(1, 3);
  m_pGiftBox = reef::SkeletonAnimation::create(MenuControl::kBoxSkeleton, MenuControl::kBoxAtlas, 1.0f);
  if (!m_pGiftBox) return;
  char name[32];
  std::snprintf(name, sizeof name, "diaoluo_box0%d", n);
  m_pGiftBox->setAnimation(0, name, false);
  std::snprintf(name, sizeof name, "stand_box0%d", n);
  m_pGiftBox->addAnimation(0, name, false);
  std::snprintf(name, sizeof name, "qipao_0%d", n);
  m_pGiftBox->addAnimation(0, name, true);
  // On the sand in front of the house, near the lower left corner, all of
  // it on the screen.
  const float halfWidth = m_pGiftBox->getSkeletonBounds().size.width * 0.5f;
  // Ten percent of the window width, but at least half the box plus 8 units of margin. With a
  // width of 960 and a half width of 120 that is max(96, 128) = 128.
  m_pGiftBox->setPosition(std::max(m_winWidth * 0.1f, halfWidth + 8), m_winHeight * 0.08f);
  m_pGiftBox->setTag(kGiftBoxTag);
  m_pRoot->addChild(m_pGiftBox, kGiftBoxOrder);
  m_pGiftBox->update(0);
  // The box becomes tappable 0.2 s after the animation's "sound" event. Once the polygon exists,
  // further "sound" events are ignored.
  m_pGiftBox->setEventListener([this](int, reef::TrackEntry*, const reef::AnimationEvent& event) {
    if (event.name() != "sound" || m_pGiftPolygon || !m_pGiftBox) return;
    m_pGiftBox->runAction(reef::Sequence::create(reef::DelayTime::create(0.2f),
                                                 reef::CallFunc::create([this] { makeGiftTouchable(); })));
  });
  unschedule(kDropGiftKey);
}

// Takes the tap area from the skeleton's pose at this moment and sets up the touch listener. The
// area is not updated afterwards, so it stays where the box was when this ran.
void SelectForm::makeGiftTouchable() {
  if (!m_pGiftBox) return;
  // The slot and the attachment in it share the name "collision".
  const reef::Attachment* collision = m_pGiftBox->getAttachment(kCollision, kCollision);
  m_pGiftBounds = std::make_unique<reef::SkeletonBounds>();
  m_pGiftBounds->update(m_pGiftBox->getSkeleton(), true);
  // The polygon is looked up in m_pGiftBounds and is not owned here; it must be dropped together
  // with the bounds, as onHidebaoxiang does.
  m_pGiftPolygon = collision ? m_pGiftBounds->polygon(collision) : nullptr;
  if (!m_pGiftPolygon)
    REEF_LOG_ERROR("%s: no \"collision\" box; the gift box cannot be tapped", MenuControl::kBoxSkeleton);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_LIWUDIAOLUO, false);
  reef::Node* panel = reef::ui::seekNodeByName(m_pRoot, "Panel_1");
  // The listener is made once. onHidebaoxiang leaves it in place, so a later box reuses it instead
  // of opening the video popup twice for one tap.
  if (!panel || m_pGiftListener) return;
  m_pGiftListener = reef::EventListenerTouchOneByOne::create();
  // Touches go on to the doors and buttons beneath, since the handler claims a touch even when it
  // misses the box.
  m_pGiftListener->setSwallowTouches(false);
  m_pGiftListener->onTouchBegan = [this](reef::Touch* touch, reef::Event* event) {
    return onTouchBeginListener(touch, event);
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_pGiftListener,
                                                                                         panel);
}

bool SelectForm::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  if (!m_pGiftBox || !m_pGiftPolygon) return true;
  // The polygon lies in the box's own space, so the touch is converted there before the test.
  const reef::Vec2 point = m_pGiftBox->convertToNodeSpace(touch->getStartLocation());
  if (!m_pGiftPolygon->containsPoint(point)) return true;
  if (Form* popup = UIFactory::instance()->showVideoForm(VideoForm::kModeGift, 0))
    addChild(popup, formOrder(WINDOW_VIDEO));
  return true;
}

// Removes the box and clears what pointed into it. The listener stays registered, but its handler
// does nothing while the box or the polygon is null.
void SelectForm::onHidebaoxiang(reef::Ref*) {
  if (m_pRoot) m_pRoot->removeChildByTag(kGiftBoxTag);
  m_pGiftBox = nullptr;
  m_pGiftPolygon = nullptr;
  m_pGiftBounds.reset();
}

void SelectForm::FinishWatchVideoBaoXiang(reef::Ref*) {
  // Puts the opening off by 0.1 s, so the draw is built after the notification's handlers have
  // returned.
  scheduleOnce([this](float dt) { updatefinish(dt); }, 0.1f, "updatefinish");
}

void SelectForm::updatefinish(float) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  // Checked before a new form exists: its constructor would take the open
  // draw's place in the form registry.
  if (!scene || UIManager::instance()->findForm(WINDOW_LUCKY)) return;
  // The new form starts with one reference held here. A failed init gives it back directly;
  // otherwise autorelease hands it over and the scene's own reference keeps the form alive.
  auto* lucky = new UILuckyForm();
  if (!lucky->init()) {
    lucky->release();
    return;
  }
  lucky->autorelease();
  scene->addChild(lucky, formOrder(WINDOW_LUCKY));
}

// --- the prizes

void SelectForm::addPrizeMask() {
  removeChildByTag(kPrizeMaskTag);
  if (UIMask* mask = UIMask::create(0)) addChild(mask, kMaskOrder, kPrizeMaskTag);
}

// Shows a won item in the middle of the screen for 2 s, after which showdaojuupdat flies it to its
// room for 1 s and fades it for another; about 4 s in all, with the mask up throughout.
void SelectForm::showdaojuluky(reef::Ref* object) {
  addPrizeMask();
  notify::post(notify::kRemoveLuckyDraw);
  m_wonItemId = decimalPayload(object);
  // A previous prize still on its way is removed before m_pWonItemSprite is pointed at the new
  // one.
  removeChildByTag(kPrizeSpriteTag);
  const std::string icon = player() ? player()->getIconResByID(m_wonItemId) : std::string();
  m_pWonItemSprite = icon.empty() ? nullptr : reef::Sprite::create(icon);
  // Without a picture there is nothing to fly, so the mask put up above is taken down again at
  // once.
  if (!m_pWonItemSprite) {
    Removeshowdaojuluky();
    return;
  }
  m_pWonItemSprite->setPosition(m_winWidth * 0.5f + 20, m_winHeight * 0.5f + 20);
  m_pWonItemSprite->setScale(2.0f);
  addChild(m_pWonItemSprite, 0, kPrizeSpriteTag);
  if ((m_pPrizeGlow = reef::ui::LayoutLoader::createNode(WellDoneForm::kGlowFile))) {
    if (auto* rays = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(m_pPrizeGlow, "Image_1")))
      rays->loadTexture(WellDoneForm::kGlowImage);
    // The glow is a child of the sprite, which is scaled by 2.0, so 0.5 brings it back to its
    // natural size on screen (0.5 x 2.0 = 1.0).
    m_pPrizeGlow->setScale(0.5f);
    m_pPrizeGlow->setTag(kPrizeGlowTag);
    const reef::Size size = m_pWonItemSprite->getContentSize();
    m_pPrizeGlow->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_pWonItemSprite->addChild(m_pPrizeGlow, -1);
    if (reef::ui::ActionTimeline* timeline =
            reef::ui::LayoutLoader::createTimeline(WellDoneForm::kGlowFile)) {
      // The timeline has to run as an action on its node; play alone would not advance it.
      m_pPrizeGlow->runAction(timeline);
      timeline->play("animation", true);
    }
  }
  scheduleOnce([this](float dt) { showdaojuupdat(dt); }, 2.0f, "showdaojuupdat");
}

void SelectForm::showdaojuupdat(float) {
  // Null when Removeshowdaojuluky has already cleared the prize before this timer fired.
  if (!m_pWonItemSprite) return;
  m_pWonItemSprite->removeChildByTag(kPrizeGlowTag);
  m_pPrizeGlow = nullptr;
  const ItemSubMenu* entry =
      player() ? player()->getItemSubMenuList()->getItemSubMenuByID(m_wonItemId) : nullptr;
  reef::Node* marker = entry ? getRoomMarker(entry->room) : nullptr;
  if (!marker) REEF_LOG_ERROR("lucky prize %d: no room marker to fly to; it fades where it is", m_wonItemId);
  // The marker's place is converted to the form's space, where the sprite lives. Without a marker
  // the target is the sprite's own position, so it waits out the 1 s move and then fades.
  const reef::Vec2 target =
      marker ? convertToNodeSpace(worldPositionOf(marker)) : m_pWonItemSprite->getPosition();
  m_pWonItemSprite->runAction(
      reef::Sequence::create(reef::MoveTo::create(1.0f, target), reef::FadeOut::create(1.0f),
                             reef::CallFunc::create([this] { Removeshowdaojuluky(); })));
}

// Shared end of the item prize, for the finished flight and for a missing picture. Clearing the
// pointer keeps a pending showdaojuupdat from touching the removed sprite.
void SelectForm::Removeshowdaojuluky() {
  removeChildByTag(kPrizeMaskTag);
  removeChildByTag(kPrizeSpriteTag);
  m_pWonItemSprite = nullptr;
}

// Sets up the coin count so that the last coin lands on the exact win. For 100 gold: 30 coins, a
// base of 70, and counts of 71 up to 100. For 12 gold: 12 coins and a base of 0. A negative
// payload counts as 0.
void SelectForm::ShowJiesuanLucky(reef::Ref* object) {
  Player* profile = player();
  if (!profile) return;
  addPrizeMask();
  m_wonGold = std::max(decimalPayload(object), 0);
  m_coinCount = std::min(m_wonGold, kMaxPrizeCoins);
  m_countBase = m_wonGold - m_coinCount;
  // The draw saved the gold when it was won; the counter shows it arrive.
  m_goldBefore = profile->totalGold - m_wonGold;
  // Only the display is set back; totalGold is not touched. With 500 saved after winning 100, the
  // bar starts at 400 + 70 = 470 and climbs one per coin.
  if (m_pMenuBar) m_pMenuBar->setGoldTotalSum(m_goldBefore + m_countBase);
  SceneManager::instance()->removeUnusedTextures();
  showGoldCreateluckyAction();
}

// Gives dx from 51 to 150 and dy from -150 down to -249, so the offset points right and downward.
// It is static because the burst takes it as a plain function pointer.
void SelectForm::randomGoldmove(float& dx, float& dy) {
  dx = static_cast<float>(50 + sup::SupRandom::between(1, 100));
  dy = static_cast<float>(-150 - sup::SupRandom::between(0, 99));
}

void SelectForm::showGoldCreateluckyAction() {
  m_coins.clear();
  if (m_coinCount <= 0) {
    // Nothing to count: the mask must not stay.
    hideGoldAction();
    return;
  }
  // The order in m_coins matters: showGoldAction looks a coin up by the index that the flight
  // reports.
  m_coins = CoinCountUp::burst(this, m_coinCount,
                               {{m_winWidth * 0.5f - 100, m_winHeight * 0.5f + 220},
                                1.0f,
                                false,
                                kCoinOrder,
                                -1,
                                &SelectForm::randomGoldmove});
  scheduleOnce([this](float dt) { showGoldluckyAction(dt); }, 0.5f, "showGoldluckyAction");
}

void SelectForm::creatglobui() {
  // The gift box has the same tag value, but it is a child of m_pRoot while the counter is a child
  // of the form, so this removes only a counter left from before.
  removeChildByTag(kGoldCounterTag);
  m_pGoldCounter = reef::ui::LayoutLoader::createNode(kGoldCounterLayout);
  // Cleared before the early return, so that neither points into the counter just removed when the
  // layout fails to load.
  m_pCountPanel = nullptr;
  m_pCountLabel = nullptr;
  if (!m_pGoldCounter) return;
  addChild(m_pGoldCounter, kGoldCounterOrder, kGoldCounterTag);
  m_pCountPanel = reef::ui::seekNodeByName(m_pGoldCounter, "Panel_count");
  if (m_pCountPanel) {
    FormLayout::placeScaled(m_pCountPanel);
    m_pCountPanel->setVisible(false);
  }
  m_pCountLabel =
      dynamic_cast<reef::ui::TextAtlas*>(reef::ui::seekWidgetByName(m_pGoldCounter, "AtlasLabel_count"));
}

void SelectForm::showGoldluckyAction(float) {
  creatglobui();
  const reef::Vec2 target = convertToNodeSpace(m_pMenuBar ? m_pMenuBar->getGoldTarget() : reef::Vec2());
  // At least 1 in the divisor, so an empty list cannot cause a division by zero.
  const float step = kGoldFlightSeconds / static_cast<float>(std::max<size_t>(m_coins.size(), 1));
  CoinCountUp::fly(m_coins, step, target, [this](int index) { showGoldAction(index); });
}

void SelectForm::playGoldSound() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BKBFEIRU, false);
}

// Runs for a coin that has reached the bar. Index 0 with a base of 70 shows 71; index 29 shows
// 100, which equals the win and marks the last coin.
void SelectForm::showGoldAction(int index) {
  const int shown = m_countBase + index + 1;
  if (m_pMenuBar) m_pMenuBar->setGoldTotalSum(m_goldBefore + shown);
  reef::Node* coin = nullptr;
  // The swap leaves a null in the list, so hideGoldAction will not remove a coin already passed to
  // arrive. An index beyond the list leaves coin null.
  if (index < static_cast<int>(m_coins.size())) std::swap(coin, m_coins[index]);
  CoinCountUp::arrive(coin, m_pCountPanel, m_pCountLabel, shown, shown == m_wonGold, kCountHold,
                      [this] { hideGoldAction(); });
}

// Ends the gold prize, also for a win of 0, when no counter was ever built. It removes the coins
// still listed, the counter and the mask.
void SelectForm::hideGoldAction() {
  for (reef::Node* coin : m_coins) {
    if (coin) coin->removeFromParent(true);
  }
  m_coins.clear();
  if (m_pCountPanel) m_pCountPanel->setVisible(false);
  removeChildByTag(kGoldCounterTag);
  m_pGoldCounter = nullptr;
  m_pCountPanel = nullptr;
  m_pCountLabel = nullptr;
  // Replaces the counted figure with the saved total, so the bar is right even if the count was
  // cut short or the gold changed meanwhile.
  if (m_pMenuBar && player()) m_pMenuBar->setGoldTotalSum(player()->totalGold);
  removeChildByTag(kPrizeMaskTag);
}
