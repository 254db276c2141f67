// Test helpers for the host bridge: a fresh bridge, a scriptable host that
// records its calls, an observer of the video notifications and one-frame
// steps of the director.
#pragma once

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Host.h"
#include "Platform/SupSDK.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/ValueObjects.h"
#include "scene/Director.h"

namespace bridge_test {

inline void runFrame() {
  reef::Director::instance().mainLoop(1 / 60.f);
  reef::Director::instance().endFrame();
}

// A bridge fresh from creation (its ad timer at 30, no host methods).
inline SupSDK* freshBridge() {
  SupSDK::destroyInstance();
  return SupSDK::instance();
}

// The host's report, from a thread of its own as on the device.
inline void reportVideoFromHostThread(int result, const std::string& kind) {
  std::thread host([result, kind] { SupSDK::watchVideoComplete(result, kind); });
  host.join();
}

// Records "name arg" for every call; queries answer what the test set.
class FakeHost : public Host {
 public:
  std::vector<std::string> calls;
  std::optional<bool> canSave = true;
  std::optional<bool> videoReady = true;
  std::optional<std::string> capturePath = std::string("/pictures/a.png");

  void share() override { calls.push_back("share"); }
  void comment() override { calls.push_back("comment"); }
  void showParentsMail() override { calls.push_back("showParentsMail"); }
  void ExitGame() override { calls.push_back("ExitGame"); }
  std::optional<bool> checkCanSaveImg() override {
    calls.push_back("checkCanSaveImg");
    return canSave;
  }
  std::optional<std::string> getCaptureImgPath() override {
    calls.push_back("getCaptureImgPath");
    return capturePath;
  }
  void flushCameraEnviroment(const std::string& path) override {
    calls.push_back("flushCameraEnviroment " + path);
  }
  void sendEmail(const std::string& path) override { calls.push_back("sendEmail " + path); }
  void showBannerAD() override { calls.push_back("showBannerAD"); }
  void hideBannerAD() override { calls.push_back("hideBannerAD"); }
  void showInterstitialAd() override { calls.push_back("showInterstitialAd"); }
  void hideNativeAd() override { calls.push_back("hideNativeAd"); }
  std::optional<bool> hasVideoAd() override {
    calls.push_back("hasVideoAd");
    return videoReady;
  }
  void playVideo(const std::string& kind) override { calls.push_back("playVideo " + kind); }
};

// The two video notifications as they are posted.
class VideoObserver {
 public:
  struct Post {
    std::string name;
    std::string payload;
    bool onMainThread;
  };

  VideoObserver() {
    for (const char* name : {notify::kWatchVideo.text(), notify::kWatchVideoGift.text()}) {
      reef::NotificationCenter::instance().addObserver(&target_, name, [this, name](reef::Ref* object) {
        auto* text = dynamic_cast<reef::TextObject*>(object);
        posts.push_back(
            {name, text ? text->value() : "<no text object>", std::this_thread::get_id() == mainThread_});
      });
    }
  }
  ~VideoObserver() { reef::NotificationCenter::instance().removeAllObservers(&target_); }

  std::vector<Post> posts;

 private:
  reef::Ref target_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace bridge_test
