/*
 * Forwards the game's platform calls to a replaceable Host and logs them for the automation dump.
 * Video results come back the other way: watchVideoComplete() may run on a host thread, so it
 * queues onVideoResult() for the main thread, which either shows the failure message or lets
 * videoResultCall() post the reward notification. The rest of the state, including the ad timer
 * and the waiting video parameter, belongs to the main thread.
 */
#include "Platform/SupSDK.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "Platform/Host.h"
#include "Support/Notifications.h"
#include "automation/AutomationDriver.h"
#include "base/Log.h"
#include "base/ValueObjects.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace {

constexpr const char* kTickKey = "SupSDK_Tick";

// The driver's `video RESULT KIND`: reported from another thread, as a host would.
void reportScriptedVideo(const std::string& resultText, const std::string& kind) {
  int result = 0;
  const char* end = resultText.data() + resultText.size();
  // The whole text has to be a number: "1x" parses as 1 but stops before the end, so it is
  // refused.
  if (auto [last, error] = std::from_chars(resultText.data(), end, result);
      error != std::errc() || last != end) {
    REEF_LOG_ERROR("SupSDK: the video result '%s' is not an integer", resultText.c_str());
    return;
  }
  std::thread hostThread([result, kind] { SupSDK::watchVideoComplete(result, kind); });
  // Waiting here means the result is already queued for the main thread when the command returns.
  hostThread.join();
}

}  // namespace

// `kind` is taken by value and moved into the queued call, which therefore owns its text after the
// host thread has moved on.
void SupSDK::watchVideoComplete(int result, std::string kind) {
  // Nothing here may touch game state: this runs on the host's thread.
  reef::Director::instance().getScheduler().performInMainThread(
      [result, kind = std::move(kind)] { instance()->onVideoResult(result, kind); });
}

// A plain Host stands in until setHost() is called, so calls made early do nothing instead of
// meeting a null pointer.
SupSDK::SupSDK() : m_host(std::make_unique<Host>()) {
  reef::Director::instance().getScheduler().schedule([this](float dt) { Tick(dt); }, this, kTickKey, 1,
                                                     reef::Scheduler::kRepeatForever, 0, false);
  reef::AutomationDriver::setDumpSection("host", [this] { return m_hostCalls.toJson(); });
  reef::AutomationDriver::setVideoHandler(reportScriptedVideo);
}

SupSDK::~SupSDK() {
  // The timer and the dump section both capture this object, so both are withdrawn before it goes.
  reef::Director::instance().getScheduler().unscheduleAllForTarget(this);
  reef::AutomationDriver::setDumpSection("host", nullptr);
}

void SupSDK::setHost(std::unique_ptr<Host> host) {
  // Passing null brings back the do-nothing host; m_host is never left empty.
  m_host = host ? std::move(host) : std::make_unique<Host>();
}

void SupSDK::setMessageBoxPresenter(std::function<void(const std::string&)> presenter) {
  m_messageBoxPresenter = std::move(presenter);
}

void SupSDK::share() {
  m_hostCalls.record("share");
  m_host->share();
}

void SupSDK::comment() {
  m_hostCalls.record("comment");
  m_host->comment();
}

void SupSDK::showParentsMail() {
  m_hostCalls.record("showParentsMail");
  m_host->showParentsMail();
}

void SupSDK::ExitGame() {
  m_hostCalls.record("ExitGame");
  m_host->ExitGame();
}

bool SupSDK::checkCanSaveImg() {
  // A host that gives no answer counts as allowing the save. Queries are logged after the call
  // because the entry includes the answer.
  const bool allowed = m_host->checkCanSaveImg().value_or(true);
  m_hostCalls.record("checkCanSaveImg", {}, allowed);
  return allowed;
}

std::string SupSDK::getCaptureImgPath() {
  std::string path = m_host->getCaptureImgPath().value_or(std::string());
  m_hostCalls.record("getCaptureImgPath", {}, path);
  return path;
}

void SupSDK::FlushCapturePicture(const std::string& path) {
  m_hostCalls.record("flushCameraEnviroment", {path});
  m_host->flushCameraEnviroment(path);
}

void SupSDK::shareToEmail(const std::string& path) {
  m_hostCalls.record("sendEmail", {path});
  m_host->sendEmail(path);
}

void SupSDK::showBannerAD() {
  m_hostCalls.record("showBannerAD");
  m_host->showBannerAD();
}

void SupSDK::hideBannerAD() {
  m_hostCalls.record("hideBannerAD");
  m_host->hideBannerAD();
}

void SupSDK::showPopAD() {
  // A request that comes too early is dropped: neither logged nor kept for later. The wait starts
  // again from zero after each request that goes through.
  if (m_adTimer < kInterstitialInterval) return;
  m_hostCalls.record("showInterstitialAd");
  m_host->showInterstitialAd();
  m_adTimer = 0;
}

void SupSDK::HideNativeAd() {
  m_hostCalls.record("hideNativeAd");
  m_host->hideNativeAd();
}

bool SupSDK::canPlayVideo() {
  // Unlike saving, silence from the host means no here, so no video is offered that cannot play.
  const bool ready = m_host->hasVideoAd().value_or(false);
  m_hostCalls.record("hasVideoAd", {}, ready);
  return ready;
}

void SupSDK::playVideo(const std::string& kind, int param) {
  m_videoKind = kind;
  // The host reports back only a result and a kind, so the parameter waits here as text: 7 reaches
  // the notification as "7".
  m_videoParam = std::to_string(param);
  m_hostCalls.record("playVideo", {kind});
  m_host->playVideo(kind);
}

void SupSDK::videoResultCall(const std::string& kind, int result) {
  // Zero is the only success; any other result shows the failure message and grants nothing.
  if (result != 0) {
    showMessageBox(kVideoFailedMessage);
    return;
  }
  if (kind != kVideoKindItem && kind != kVideoKindGift) {
    REEF_LOG_ERROR("SupSDK: a video of unknown kind '%s' was watched; nothing is granted", kind.c_str());
    return;
  }
  notify::post(kind == kVideoKindItem ? notify::kWatchVideo : notify::kWatchVideoGift,
               reef::TextObject::create(m_videoParam));
}

// Advanced by the one-second timer, so the interval in showPopAD() is measured in steps of about a
// second; the cap keeps the sum from growing without end.
void SupSDK::Tick(float dt) { m_adTimer = std::min(m_adTimer + dt, kAdTimerMax); }

void SupSDK::onVideoResult(int result, const std::string& kind) {
  if (result != 0) {
    showMessageBox(kVideoFailedMessage);
    return;
  }
  videoResultCall(kind, 0);
}

void SupSDK::showMessageBox(const std::string& messageId) {
  // Until a presenter is set, a message is logged and dropped, not saved for later.
  if (!m_messageBoxPresenter) {
    REEF_LOG_ERROR("SupSDK: no message box can show %s yet", messageId.c_str());
    return;
  }
  m_messageBoxPresenter(messageId);
}
