// The game's single entry point to the host platform: one operation per host
// method, the throttle of interstitial ads and the hand-off of rewarded-video
// results to the main thread, where they become notifications.
//
// Usage:
//   DesktopHost::install(options);            // desktop; JniHost::install(vm) on Android
//   SupSDK::instance()->setMessageBoxPresenter([](const std::string& id) { ... });
//   SupSDK::instance()->playVideo("ItemVideo", 42);
//   // the host reports the video from its own thread with watchVideoComplete(0, "ItemVideo");
//   // on the next frame "ENotify_Finish_WatchVideo" is posted with the text "42".
//
// The bridge is created on first use (SupSDK::instance()) and lives for the
// process. Every call on the host is recorded for the automation driver's
// "host" dump. All operations but watchVideoComplete belong to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/HostCallLog.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class Host;

class SupSDK : public sup::Singleton<SupSDK, reef::Ref> {
  friend class sup::Singleton<SupSDK, reef::Ref>;

 public:
  static constexpr float kAdTimerStart = 30;
  static constexpr float kAdTimerMax = 200;
  // Seconds that must pass between two interstitial ads.
  static constexpr float kInterstitialInterval = 120;
  static constexpr const char* kVideoKindItem = "ItemVideo";
  static constexpr const char* kVideoKindGift = "BaoXiang";
  // The message shown when a video was not watched to the end.
  static constexpr const char* kVideoFailedMessage = "Item4";

  // The host's report of a rewarded video (result 0: watched to the end),
  // from any thread. It only queues a task for the main thread, which runs at
  // the start of the next frame.
  static void watchVideoComplete(int result, std::string kind);

  ~SupSDK() override;

  void setHost(std::unique_ptr<Host> host);
  // Shows a message box by message id; the dialogs set it up.
  void setMessageBoxPresenter(std::function<void(const std::string& messageId)> presenter);

  void share();
  void comment();
  void showParentsMail();
  void ExitGame();

  // True when the app may write pictures; true when the host cannot tell.
  bool checkCanSaveImg();
  // Where the next picture goes, UTF-8; empty when the host gives no path.
  std::string getCaptureImgPath();
  void FlushCapturePicture(const std::string& path);
  void shareToEmail(const std::string& path);

  void showBannerAD();
  void hideBannerAD();
  // An interstitial ad, at most one per kInterstitialInterval of adTimer.
  void showPopAD();
  void HideNativeAd();

  // True when a rewarded video is ready; false when the host cannot tell.
  bool canPlayVideo();
  // Remembers the kind and the parameter (the entry the video unlocks) for the result.
  void playVideo(const std::string& kind, int param);
  // The main-thread end of a video: posts the kind's notification with the
  // last request's parameter, or shows kVideoFailedMessage when result != 0.
  void videoResultCall(const std::string& kind, int result);

  // The once-a-second tick of the ad timer.
  void Tick(float dt);

  float getAdTimer() const { return m_adTimer; }
  const std::string& getVideoKind() const { return m_videoKind; }
  const std::string& getVideoParam() const { return m_videoParam; }
  const HostCallLog& getHostCalls() const { return m_hostCalls; }

 private:
  // A bridge with a host that lacks every method, ticking from now on.
  SupSDK();

  void onVideoResult(int result, const std::string& kind);
  void showMessageBox(const std::string& messageId);

  std::unique_ptr<Host> m_host;
  std::function<void(const std::string&)> m_messageBoxPresenter;
  HostCallLog m_hostCalls;
  float m_adTimer = kAdTimerStart;
  std::string m_videoKind;
  std::string m_videoParam;
};
