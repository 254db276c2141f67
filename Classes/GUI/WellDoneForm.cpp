/*
 * Loads the popup layout, wires its three buttons, adds confetti and a glow, and plays the opening
 * sounds. Each button handler first asks pressed(), which lets one release through per popup by
 * setting m_bClosing, and then calls shrinkAway(), which animates the whole form, removes it and
 * runs an optional follow-up. The follow-up suits work that must wait until the popup is gone,
 * such as restarting the room; the room result is posted without waiting.
 */
#include "GUI/WellDoneForm.h"

#include "GUI/FormLayout.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/EaseAction.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

}  // namespace

WellDoneForm::WellDoneForm() : Form(WINDOW_WELLDONE) { SupSDK::instance()->hideBannerAD(); }

// Hides the native ad here too, so a form that goes without passing through shrinkAway() leaves
// none behind.
WellDoneForm::~WellDoneForm() { SupSDK::instance()->HideNativeAd(); }

bool WellDoneForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  SupSDK::instance()->HideNativeAd();
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) {
    REEF_LOG_ERROR("well-done popup: %s cannot be loaded; no popup", kLayoutFile);
    return false;
  }
  addChild(m_pRoot);
  m_pGeceng = sup::SupWidget::find(m_pRoot, "Panel_geceng", kLayoutFile);
  FormLayout::stretchToScreen(m_pGeceng);
  m_pImageBg = sup::SupWidget::find(m_pRoot, "Image_bg", kLayoutFile);
  struct ButtonSetUp {
    const char* name;
    void (WellDoneForm::*handler)(reef::Ref*, TouchType);
  };
  for (const ButtonSetUp& setUp : {ButtonSetUp{"Button_return", &WellDoneForm::onReturnBtnClicked},
                                   ButtonSetUp{"Button_next", &WellDoneForm::onNextBtnClicked},
                                   ButtonSetUp{"Button_close", &WellDoneForm::onCloseBtnClicked}}) {
    reef::ui::Widget* button = sup::SupWidget::find(m_pRoot, setUp.name, kLayoutFile);
    // A button missing from the layout is skipped, and the others still get wired.
    if (!button) continue;
    // Copied out because setUp refers into a temporary list that is gone by the time a touch
    // arrives.
    auto handler = setUp.handler;
    button->addTouchEventListener(
        [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    // Only buttons directly under the root are placed here; a nested one stays where its parent
    // puts it.
    if (button->getParent() == m_pRoot) FormLayout::placeScaled(button);
  }
  if (reef::Node* confettiPanel = sup::SupWidget::find(m_pRoot, "Panel_sahua", kLayoutFile)) {
    if (auto* confetti = reef::ParticleSystem::create(kConfettiFile)) {
      confetti->setPosition(0, 0);
      confettiPanel->addChild(confetti, 3);
    }
  }
  addGlow();
  if (reef::Node* hidden = sup::SupWidget::find(m_pRoot, "Panel_2", kLayoutFile)) hidden->setVisible(false);
  FormLayout::placeScaled(m_pImageBg);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGTANCHU, false);
  SoundManage::instance()->playSound(SoundMapping::SOUND_WELL_DONE, false);
  // She is delighted, after the praise has been said.
  constexpr float kDelightDelay = 0.9f;
  // The person form is looked up when the timer fires, not captured now, because it may have
  // closed during the delay; a missing form or missing reactions simply means no reaction.
  scheduleOnce(
      [](float) {
        auto* person = dynamic_cast<PersonLayer*>(UIManager::instance()->findForm(WINDOW_PERSON));
        if (person && person->getReactions()) person->getReactions()->play(HeroineReaction::Delighted);
      },
      kDelightDelay, "heroineDelighted");
  return true;
}

// Decoration only: without a frame or glow layout the popup goes on without it.
void WellDoneForm::addGlow() {
  if (!m_pImageBg) return;
  reef::Node* glow = reef::ui::LayoutLoader::createNode(kGlowFile);
  if (!glow) return;
  if (auto* rays = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(glow, "Image_1")))
    rays->loadTexture(kGlowImage);
  const reef::Size frame = m_pImageBg->getContentSize();
  // The frame's centre raised by 50: a 400 by 300 frame puts the glow at (200, 200).
  glow->setPosition(frame.width * 0.5f, frame.height * 0.5f + 50);
  m_pImageBg->addChild(glow, -1);
  if (reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline(kGlowFile)) {
    glow->runAction(timeline);
    timeline->play("animation", true);
  }
}

bool WellDoneForm::pressed(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::ui::Widget*>(sender);
  // Once a release has been accepted, further touches on any of the three buttons are refused, so
  // a second finger cannot start a second closing.
  if (m_bClosing) return false;
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    sup::SupActions::ButtonAction(button);
    return false;
  }
  // Moves and cancelled touches change nothing, so a cancelled press leaves the popup open.
  if (type != TouchType::Ended) return false;
  m_bClosing = true;
  // The press feedback may still be running; stopping it alone could freeze the button at an
  // in-between size, hence the reset to scale 1.
  button->stopAllActions();
  button->setScale(1);
  button->setTouchEnabled(false);
  return true;
}

void WellDoneForm::shrinkAway(float scale, std::function<void()> then) {
  if (m_pGeceng) m_pGeceng->setVisible(false);
  SupSDK::instance()->HideNativeAd();
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGSHOUHUI, false);
  // BackIn swells the form slightly before it shrinks. Removal sits in the same sequence, so it
  // cannot happen before the scaling ends.
  runAction(reef::Sequence::create(
      reef::EaseAction::create(reef::ScaleTo::create(kCloseSeconds, scale), reef::easing::Curve::BackIn),
      reef::CallFunc::create([this, then] {
        // Removal may drop the last other reference to the form while this callback is still
        // running; the extra one keeps it alive until `then` has returned.
        reef::RefPtr<WellDoneForm> keepAlive(this);
        removeFromParent(true);
        if (then) then();
      })));
}

void WellDoneForm::onReturnBtnClicked(reef::Ref* sender, TouchType type) {
  if (!pressed(sender, type)) return;
  shrinkAway(0, [] {
    // Checked after the animation, since the current scene may have changed in that half second.
    if (SceneManager::instance()->getCurrentSceneId() == SCENE_GAME) restartRoom();
  });
}

void WellDoneForm::onNextBtnClicked(reef::Ref* sender, TouchType type) {
  if (!pressed(sender, type)) return;
  shrinkAway(0.2f, nullptr);
  // Sent while the popup is still shrinking; isClosing() already answers true by then.
  notify::post(notify::kRoomResult);
}

void WellDoneForm::onCloseBtnClicked(reef::Ref* sender, TouchType type) {
  if (!pressed(sender, type)) return;
  shrinkAway(0.2f, nullptr);
}

void WellDoneForm::restartRoom() {
  if (auto* scene = dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene())) scene->resetGame();
}

Form* UIFactory::showWellDoneForm() { return show<WellDoneForm>(WINDOW_WELLDONE); }
