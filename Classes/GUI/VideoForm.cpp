/*
 * Shows one of three panels by mode and lets one button press end the popup. The handlers share a
 * pattern: a click sound on Began, then on Ended beginClosing admits the first press, a RefPtr
 * keeps the form alive, the action runs and close removes the form. The failure call set from
 * outside runs when the player closes the popup or no video can play; starting a video leaves it
 * unrun.
 */
#include "GUI/VideoForm.h"

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/MessageBox.h"
#include "GUI/UIFactory.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/LayoutLoader.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

void hide(reef::Node* node) {
  if (node) node->setVisible(false);
}

}  // namespace

VideoForm::VideoForm(int mode, int parameter) : Form(WINDOW_VIDEO), m_mode(mode), m_parameter(parameter) {
  SupSDK::instance()->hideBannerAD();
}

bool VideoForm::init() {
  if (!Form::init()) return false;
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) {
    REEF_LOG_ERROR("video popup: %s cannot be loaded; no popup", kLayoutFile);
    return false;
  }
  addChild(m_pRoot);
  FormLayout::stretchToScreen(sup::SupWidget::find(m_pRoot, "Panel_geceng", kLayoutFile));
  m_pImageBg = sup::SupWidget::find(m_pRoot, "Image_bg", kLayoutFile);
  FormLayout::placeScaled(m_pImageBg);
  if (reef::ui::Widget* close = sup::SupWidget::find(m_pRoot, "Button_close", kLayoutFile)) {
    close->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onCloseButtonClicked(sender, type); });
  }
  reef::ui::Widget* video = sup::SupWidget::find(m_pRoot, "Panel_video", kLayoutFile);
  reef::ui::Widget* rate = sup::SupWidget::find(m_pRoot, "Panel_rate", kLayoutFile);
  reef::ui::Widget* gift = sup::SupWidget::find(m_pRoot, "Panel_video_bao", kLayoutFile);
  if (m_mode == kModeUnlock) {
    if (video) video->setVisible(true);
    hide(rate);
    hide(gift);
    offerButton(video, "Button_video", &VideoForm::onVideoButtonClicked);
  } else if (m_mode == kModeGift) {
    hide(video);
    hide(rate);
    if (gift) {
      gift->setVisible(true);
      FormLayout::placeScaled(gift);
    }
    offerButton(gift, "Button_video", &VideoForm::onGiftVideoButtonClicked);
  } else {
    hide(video);
    hide(gift);
    if (rate) rate->setVisible(true);
    // Showing the request sets the count to 0, and a tap on the rate button later replaces that
    // with -1, so the profile tells the two outcomes apart.
    if (Player* player = ::player()) player->hubVisitCount = 0;
    offerButton(rate, "Button_rate", &VideoForm::onRateButtonClicked);
    if (rate) {
      hide(reef::ui::seekNodeByName(rate, "Image_1"));
      for (int i = 0; i < 4; ++i) hide(reef::ui::seekNodeByName(rate, "Image_1_" + std::to_string(i)));
    }
  }
  sup::SupActions::BulgeNode(m_pImageBg, 0, 1);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGTANCHU, false);
  SupSDK::instance()->hideBannerAD();
  return true;
}

// The search starts at the given panel because the unlock and gift panels both use the name
// Button_video, with different handlers. A missing button gets neither handler nor pulse.
void VideoForm::offerButton(reef::Node* panel, const char* name, Handler handler) {
  reef::ui::Widget* button = sup::SupWidget::find(panel, name, kLayoutFile);
  if (!button) return;
  button->addTouchEventListener(
      [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
  sup::SupActions::PulseNode(button, 1.1f, 0.9f, 1.5f, true, true);
}

bool VideoForm::beginClosing() {
  if (m_bClosing) return false;
  m_bClosing = true;
  return true;
}

void VideoForm::runFailureCall() {
  if (!m_failureCall) return;
  // The call may be the last thing that holds what it captured.
  std::function<void()> call = std::move(m_failureCall);
  call();
}

void VideoForm::close() { removeFromParent(true); }

void VideoForm::onCloseButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  // The order of the two tests matters: beginClosing is asked on Ended alone. Asked first, it
  // would spend its single true on Began, and the Ended that follows would be ignored.
  if (type != TouchType::Ended || !beginClosing()) return;
  // close takes the form off its parent, which may drop the last other reference while this
  // handler is still running; keepAlive puts the destruction off until the function ends.
  reef::RefPtr<VideoForm> keepAlive(this);
  runFailureCall();
  close();
}

void VideoForm::onVideoButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (type != TouchType::Ended || !beginClosing()) return;
  reef::RefPtr<VideoForm> keepAlive(this);
  SupSDK* sdk = SupSDK::instance();
  // If a video can play, the failure call goes unused, so whatever the caller keeps pending for
  // the reward stays as it is.
  if (sdk->canPlayVideo()) {
    sdk->playVideo(SupSDK::kVideoKindItem, m_parameter);
  } else {
    runFailureCall();
    showMessageBoxID(SupSDK::kVideoFailedMessage);
    notify::post(notify::kNoVideo);
  }
  close();
}

void VideoForm::onGiftVideoButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (type != TouchType::Ended || !beginClosing()) return;
  reef::RefPtr<VideoForm> keepAlive(this);
  SupSDK* sdk = SupSDK::instance();
  if (sdk->canPlayVideo()) {
    // The current scene decides whether the room or the hub notification is posted, and it is
    // posted before playVideo is called.
    const bool inRoom = SceneManager::instance()->getCurrentSceneId() == SCENE_GAME;
    notify::post(inRoom ? notify::kGiftVideoInRoom : notify::kGiftVideoInHub);
    sdk->playVideo(SupSDK::kVideoKindGift, m_parameter);
  } else {
    runFailureCall();
    showMessageBoxID(SupSDK::kVideoFailedMessage);
  }
  close();
}

void VideoForm::onRateButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (type != TouchType::Ended || !beginClosing()) return;
  reef::RefPtr<VideoForm> keepAlive(this);
  SupSDK::instance()->comment();
  if (Player* player = ::player()) player->hubVisitCount = -1;
  close();
}

Form* UIFactory::showVideoForm(int mode, int parameter) {
  return show<VideoForm>(WINDOW_VIDEO, mode, parameter);
}
