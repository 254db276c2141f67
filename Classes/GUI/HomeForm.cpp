/*
 * Brings the title screen to life and leads the child from there to the hub. init loads the
 * layout, hangs looping skeletons in its panels, measures the start button's outline once and then
 * listens for touches. A tap inside that outline sets m_bStarted, swaps in the press animation and
 * installs the complete listener, and the scene changes when that animation completes. If the
 * layout or the start skeleton cannot be made, a plain button takes over and changes the scene
 * directly. Both ways share m_bStarted, so the start is accepted once per form.
 */
#include "GUI/HomeForm.h"

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/UIFactory.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "SelectScene.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/LayoutLoader.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kBackgroundBubbles = "res/home/effect_fengmian_paopao.plist";
constexpr const char* kTitleBubbles = "res/home/effect_logo_paopao.plist";
constexpr const char* kTitleStars = "res/home/effect_logo_star.plist";
constexpr const char* kStartEffect1 = "res/home/effect_start01.plist";
constexpr const char* kStartEffect2 = "res/home/effect_start02.plist";
constexpr const char* kLightSkeleton = "res/home/fengmian_guang.json";
constexpr const char* kLightAtlas = "res/home/fengmian_guang.atlas";
constexpr const char* kCoverSkeleton = "res/home/fengmian.json";
constexpr const char* kCoverAtlas = "res/home/fengmian.atlas";
constexpr const char* kTitleSkeleton = "res/home/logo.json";
constexpr const char* kTitleAtlas = "res/home/logo.atlas";
constexpr const char* kStartSkeleton = "res/home/start.json";
constexpr const char* kStartAtlas = "res/home/start.atlas";
// Names both the slot and the attachment inside it, which is why computeStartOutline passes it
// twice.
constexpr const char* kCollision = "collision";
// onStartComplete compares the running animation with this name, so the press and the scene change
// must go on using the same constant.
constexpr const char* kPressAnimation = "start03";
constexpr int kEffectZOrder = 3;
constexpr int kButtonZOrder = 1;

// A skeleton playing `animation` in a loop, added to `panel` at its origin.
void addLoopingSkeleton(reef::Node* panel, const char* json, const char* atlas) {
  if (!panel) return;
  if (auto* skeleton = reef::SkeletonAnimation::create(json, atlas, 1.0f)) {
    skeleton->setAnimation(0, "animation", true);
    panel->addChild(skeleton);
  }
}

// Each effect appears at most once per panel: a repeated event adds nothing.
void addEffectOnce(reef::Node* panel, const char* file, int tag) {
  // The tag is the memory here: while a child with it hangs in the panel, the same event from a
  // later loop of the animation is ignored.
  if (!panel || panel->getChildByTag(tag)) return;
  if (auto* effect = reef::ParticleSystem::create(file)) {
    effect->setPosition(0, 0);
    panel->addChild(effect, kEffectZOrder, tag);
  }
}

void logEvent(const char* animation, int trackIndex, const reef::AnimationEvent& event) {
  REEF_LOG_DEBUG("home: %s event %s on track %d (int %d, float %g, string \"%s\")", animation,
                 event.name().c_str(), trackIndex, event.intValue, event.floatValue,
                 event.stringValue.c_str());
}

}  // namespace

// Collects the pictures named by the layout, the atlases and the particle files, in that order.
// Nothing filters duplicates, so a picture named in two files is listed twice. A new effect or
// skeleton on this screen needs its file added to the list to be preloaded.
std::vector<std::string> HomeForm::pictureFiles() {
  std::vector<std::string> pictures;
  for (const char* file : {kLayoutFile, kLightAtlas, kCoverAtlas, kTitleAtlas, kStartAtlas,
                           kBackgroundBubbles, kTitleBubbles, kTitleStars, kStartEffect1, kStartEffect2}) {
    for (std::string& picture : reef::TextureCache::picturesNamedIn(file))
      pictures.push_back(std::move(picture));
  }
  return pictures;
}

HomeForm::HomeForm() : Form(WINDOW_HOME) {}

// Defined here and not in the header because the header only forward-declares SkeletonBounds, and
// unique_ptr needs the complete type to delete it.
HomeForm::~HomeForm() = default;

// A layout that fails to load does not fail the form: the fallback button is added to the form
// itself, and preloading, music and banner follow as usual. In that case m_pRoot and the fields
// found through it stay null, so code that uses them must check first.
bool HomeForm::init() {
  if (!Form::init()) return false;
  m_bStarted = false;
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (m_pRoot) {
    addChild(m_pRoot, 1);
    layOutCover();
    createStartButton();
    setUpButtons();
    if (auto* bubbles = reef::ParticleSystem::create(kBackgroundBubbles)) {
      // Bottom centre of the window: at a width of 640 the bubbles rise from x = 320. Their order
      // 0 lies above the background's -1 and below the start panel's 1.
      bubbles->setPosition(m_winWidth * 0.5f, 0);
      m_pRoot->addChild(bubbles, 0);
    }
    listenForStartTouches();
  } else {
    // The loader has said why; the child still gets a way on.
    createFallbackStart(this, {m_winWidth * 0.5f, m_winHeight * 0.2f});
  }
  // Decoded while the child looks at the title screen, so the hub opens without a stall.
  SceneManager::instance()->preloadPictures(SelectScene::pictureFiles());
  // The logo music starts only after whatever was playing has been stopped.
  SoundManage::instance()->stopMusic();
  SoundManage::instance()->playMusic(SoundMapping::SOUND_MUSIC_LOGO);
  SupSDK::instance()->showBannerAD();
  return true;
}

// Places the cover's parts by name. Each part is handled on its own, so one that is missing does
// not keep the others from appearing.
void HomeForm::layOutCover() {
  if (reef::Node* background = sup::SupWidget::find<reef::Node>(m_pRoot, "Image_bg", kLayoutFile)) {
    FormLayout::placeScaled(background);
    FormLayout::stretchToScreen(background);
    background->setLocalZOrder(-1);
  }
  reef::Node* light = sup::SupWidget::find<reef::Node>(m_pRoot, "Panel_guang", kLayoutFile);
  FormLayout::placeScaled(light);
  addLoopingSkeleton(light, kLightSkeleton, kLightAtlas);

  reef::Node* cover = sup::SupWidget::find<reef::Node>(m_pRoot, "Panel_person", kLayoutFile);
  FormLayout::placeScaled(cover);
  addLoopingSkeleton(cover, kCoverSkeleton, kCoverAtlas);

  m_pTitlePanel = sup::SupWidget::find<reef::Node>(m_pRoot, "Panel_biaoti", kLayoutFile);
  FormLayout::placeScaled(m_pTitlePanel);
  if (m_pTitlePanel) {
    if (auto* title = reef::SkeletonAnimation::create(kTitleSkeleton, kTitleAtlas, 1.0f)) {
      // The intro plays once and the looping "animation2" is queued behind it on the same track,
      // so the title never stands still. Both can raise the events that onTitleEvent turns into
      // particles.
      title->setAnimation(0, "animation", false);
      title->addAnimation(0, "animation2", true, 0);
      title->setEventListener([this](int track, reef::TrackEntry* entry, const reef::AnimationEvent& event) {
        onTitleEvent(track, entry, event);
      });
      m_pTitlePanel->addChild(title);
    }
  }

  if (reef::Node* foreground = sup::SupWidget::find<reef::Node>(m_pRoot, "Image_qianjing2", kLayoutFile)) {
    // Pins the picture to the window's right edge, given an anchor in its middle: in a window 1136
    // wide, a picture 300 wide goes to x = 986 and ends at 1136.
    foreground->setPositionX(m_winWidth - foreground->getContentSize().width * 0.5f);
  }
}

// Prepares the animated button in its panel. "start01" plays once, then "start02" loops until the
// press animation replaces it.
void HomeForm::createStartButton() {
  m_pStartPanel = sup::SupWidget::find<reef::Node>(m_pRoot, "Panel_start", kLayoutFile);
  if (!m_pStartPanel) return;
  FormLayout::placeScaled(m_pStartPanel);
  m_pStartPanel->setLocalZOrder(1);
  m_pStartAni = reef::SkeletonAnimation::create(kStartSkeleton, kStartAtlas, kStartButtonScale);
  if (!m_pStartAni) {
    // An empty position means the panel's origin, the same spot the skeleton would have taken.
    createFallbackStart(m_pStartPanel, {});
    return;
  }
  m_pStartAni->setAnimation(0, "start01", false);
  m_pStartPanel->addChild(m_pStartAni);
  m_pStartAni->addAnimation(0, "start02", true, 0);
  m_pStartAni->setEventListener(
      [this](int track, reef::TrackEntry* entry, const reef::AnimationEvent& event) {
        onStartEvent(track, entry, event);
      });
  // Comes after setAnimation because the outline is taken from the posed skeleton; measured
  // earlier, it would not reflect the first pose of "start01".
  computeStartOutline();
}

// The position is in the parent's own coordinates: a point of the window when the form is the
// parent, the origin when it is the start panel.
void HomeForm::createFallbackStart(reef::Node* parent, reef::Vec2 position) {
  auto* button = reef::ui::Button::create(kFallbackStartPicture);
  if (!button) return;
  button->setName(kFallbackStartName);
  button->setPosition(position);
  button->setScale(kStartButtonScale);
  button->setPressedActionEnabled(true);
  const reef::Size size = button->getContentSize();
  if (auto* icon = reef::Sprite::create(kFallbackStartIcon)) {
    // A child's position counts from the button's corner, so half the size centres the icon: on a
    // 200 by 100 button it sits at (100, 50).
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->addChild(icon);
  }
  button->addTouchEventListener([this](reef::Ref*, TouchType type) {
    // Only a finished tap counts, and only the first one; a second tap while the scene is changing
    // would otherwise request the hub again.
    if (type != TouchType::Ended || m_bStarted) return;
    m_bStarted = true;
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BEGINBUTTON, false);
    // There is no press animation to wait for on this path, so the scene changes at once instead
    // of through onStartComplete.
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
  });
  parent->addChild(button, kButtonZOrder);
  m_pFallbackStart = button;
}

// Finds the area in which a tap starts the game. It is measured once, so the area stays put while
// the button goes on moving in its loop.
void HomeForm::computeStartOutline() {
  // A step of zero seconds applies the pose without advancing the animation, so the bounds below
  // have current bone positions to work from.
  m_pStartAni->update(0);
  const reef::Attachment* collision = m_pStartAni->getAttachment(kCollision, kCollision);
  m_pStartBounds = std::make_unique<reef::SkeletonBounds>();
  m_pStartBounds->update(m_pStartAni->getSkeleton(), true);
  // The polygon is looked up inside m_pStartBounds, so that object has to live as long as the
  // pointer is in use.
  m_pStartOutline = collision ? m_pStartBounds->polygon(collision) : nullptr;
  if (m_pStartOutline) return;
  // Without its outline the button must still start the game: its pictures' box stands in.
  REEF_LOG_ERROR("res/home/start.json: no \"%s\" box in slot \"%s\"; the button's picture bounds are used",
                 kCollision, kCollision);
  const reef::Rect box = m_pStartAni->getSkeletonBounds();
  // The four corners in order around the box: one from (-100, -50) to (100, 50) gives (-100, -50),
  // (100, -50), (100, 50), (-100, 50). The order matters, since consecutive vertices form the
  // edges.
  m_fallbackOutline.vertices = {
      {box.minX(), box.minY()}, {box.maxX(), box.minY()}, {box.maxX(), box.maxY()}, {box.minX(), box.maxY()}};
  m_pStartOutline = &m_fallbackOutline;
}

// Wires the small buttons from one table, so a further button needs a row and a handler. A button
// missing from the layout is skipped and the rest still work.
void HomeForm::setUpButtons() {
  struct ButtonSetUp {
    const char* name;
    void (HomeForm::*handler)(reef::Ref*, TouchType);
    // Where to keep the button for later use; null when no other method needs it.
    reef::ui::Widget** field;
  };
  const ButtonSetUp buttons[] = {
      {"Button_share", &HomeForm::onShareButtonClicked, nullptr},
      {"Button_music_on", &HomeForm::onMusicOnButtonClicked, &m_pMusicOn},
      {"Button_music_off", &HomeForm::onMusicOffButtonClicked, &m_pMusicOff},
      {"Button_forparents", &HomeForm::onParentsButtonClicked, nullptr},
      {"Button_rate", &HomeForm::onRateButtonClicked, nullptr},
  };
  for (const ButtonSetUp& setUp : buttons) {
    reef::ui::Widget* button = sup::SupWidget::find(m_pRoot, setUp.name, kLayoutFile);
    // Stored before the null check, so a missing button leaves a null field that the music
    // handlers can test.
    if (setUp.field) *setUp.field = button;
    if (!button) continue;
    // Copied because the table is local to this method while the listener lives on with the
    // button; a reference into the table would dangle.
    auto handler = setUp.handler;
    button->addTouchEventListener(
        [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    FormLayout::placeScaled(button);
    button->setLocalZOrder(kButtonZOrder);
  }
  // The two music buttons show the current state and replace each other: with sound on,
  // "Button_music_on" is visible, and tapping it turns the sound off.
  const bool soundOn = SoundManage::instance()->isSoundOn();
  if (m_pMusicOn) m_pMusicOn->setVisible(soundOn);
  if (m_pMusicOff) m_pMusicOff->setVisible(!soundOn);
  m_pDev = sup::SupWidget::find(m_pRoot, "Button_dev", kLayoutFile);
  if (m_pDev) m_pDev->setVisible(false);
}

void HomeForm::listenForStartTouches() {
  reef::Node* touchPanel = sup::SupWidget::find<reef::Node>(m_pRoot, "Panel_touch", kLayoutFile);
  if (!touchPanel) touchPanel = this;
  auto* listener = reef::EventListenerTouchOneByOne::create();
  // The start check sees each touch first or last without taking it away, so the small buttons and
  // the fallback button still receive theirs.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](reef::Touch* touch, reef::Event* event) {
    return onTouchBeginListener(touch, event);
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                         touchPanel);
}

// Reacts to the touch's beginning, not its release. Touches outside the outline change nothing
// about the button, and after the start has been accepted further touches are refused.
bool HomeForm::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  if (m_bStarted) return false;
  // The hub shows the photo reward again after a visit home (in memory only).
  if (Player* player = ::player()) player->firstPhotoTaken = false;
  if (!m_pStartAni || !m_pStartOutline) return true;
  // The outline's vertices are in the skeleton's node space, so the touch has to be brought there
  // before the two can be compared.
  const reef::Vec2 point = m_pStartAni->convertToNodeSpace(touch->getStartLocation());
  if (!m_pStartOutline->containsPoint(point)) return true;
  m_bStarted = true;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BEGINBUTTON, false);
  m_pStartAni->setAnimation(0, kPressAnimation, false);
  // Installed only at the press, so the earlier loops of "start02" complete without calling
  // onStartComplete.
  m_pStartAni->setCompleteListener(
      [this](int track, reef::TrackEntry* entry) { onStartComplete(track, entry); });
  // The pointer usually leads into the bounds object, so it is cleared before that object is
  // freed. m_bStarted already keeps later touches from needing it.
  m_pStartOutline = nullptr;
  m_pStartBounds.reset();
  return true;
}

// Changes the scene only when track 0 is running the press animation; a completion reported for
// another track or animation is ignored.
void HomeForm::onStartComplete(int trackIndex, reef::TrackEntry*) {
  if (trackIndex != 0) return;
  reef::TrackEntry* current = m_pStartAni->getCurrent(0);
  if (current && current->animationName() == kPressAnimation) {
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
  }
}

// Turns events of the title animation into particles in its panel. An event with another name is
// only logged.
void HomeForm::onTitleEvent(int trackIndex, reef::TrackEntry*, const reef::AnimationEvent& event) {
  logEvent("title", trackIndex, event);
  if (event.name() == "effect_logo_paopao") {
    addEffectOnce(m_pTitlePanel, kTitleBubbles, kTitleBubblesTag);
  } else if (event.name() == "effect_logo_star") {
    addEffectOnce(m_pTitlePanel, kTitleStars, kTitleStarsTag);
  }
}

// The counterpart of onTitleEvent for the start button: its two events add their effects to the
// start panel, where they stay in place beside the skeleton.
void HomeForm::onStartEvent(int trackIndex, reef::TrackEntry*, const reef::AnimationEvent& event) {
  logEvent("start button", trackIndex, event);
  if (event.name() == "lizi001") {
    addEffectOnce(m_pStartPanel, kStartEffect1, kStartEffect1Tag);
  } else if (event.name() == "lizi002") {
    addEffectOnce(m_pStartPanel, kStartEffect2, kStartEffect2Tag);
  }
}

// The click sound and the press effect belong to the touch's start; sharing waits for the release,
// after the scale is back at 1.
void HomeForm::onShareButtonClicked(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::ui::Widget*>(sender);
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    sup::SupActions::ButtonAction(button);
  } else if (type == TouchType::Ended) {
    button->setScale(1);
    SupSDK::instance()->share();
  }
}

// Hands over to the other music button: that one appears, this one hides, and the sound goes off.
// onMusicOffButtonClicked is the exact reverse.
void HomeForm::onMusicOnButtonClicked(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::ui::Widget*>(sender);
  if (type == TouchType::Began) {
    sup::SupActions::ButtonAction(button);
  } else if (type == TouchType::Ended) {
    button->setScale(1);
    if (m_pMusicOff) m_pMusicOff->setVisible(true);
    button->setVisible(false);
    SoundManage::instance()->setSoundOn(false);
  }
}

void HomeForm::onMusicOffButtonClicked(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::ui::Widget*>(sender);
  if (type == TouchType::Began) {
    sup::SupActions::ButtonAction(button);
  } else if (type == TouchType::Ended) {
    button->setScale(1);
    if (m_pMusicOn) m_pMusicOn->setVisible(true);
    button->setVisible(false);
    SoundManage::instance()->setSoundOn(true);
  }
}

// Unlike its neighbours it leaves the button's scale alone, so there is nothing to restore at the
// release.
void HomeForm::onParentsButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  } else if (type == TouchType::Ended) {
    SupSDK::instance()->showParentsMail();
  }
}

void HomeForm::onRateButtonClicked(reef::Ref* sender, TouchType type) {
  if (type == TouchType::Began) {
    sup::SupActions::ButtonAction(static_cast<reef::ui::Widget*>(sender));
  } else if (type == TouchType::Ended) {
    SupSDK::instance()->comment();
  }
}

// The id matches the one the constructor hands to Form; the two must stay the same.
Form* UIFactory::showHomeForm() { return show<HomeForm>(WINDOW_HOME); }
