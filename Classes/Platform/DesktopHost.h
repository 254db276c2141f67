// The host of the desktop game. Ads are only logged; sharing, rating and the
// parents' mail open an in-game panel behind a parental gate (DesktopPanel)
// that saves the shared picture or says what the phone would open; the exit
// question is an in-game panel too. A rewarded video is simulated: in a window a dark "Video…" screen
// covers the game for a moment, then success is reported from a thread of the
// host's own, as an ad library would; in headless runs the automation
// driver's `video RESULT KIND` reports it.
// Pictures go to the user's pictures folder, or under the data folder in
// headless runs and with --data-dir.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Host.h"
#include "base/Ref.h"

namespace reef {
class Node;
struct RunOptions;
}  // namespace reef

class DesktopHost : public Host {
 public:
  // The name of the screen that stands for a playing video.
  static constexpr const char* kVideoScreenName = "DesktopVideoScreen";

  struct Options {
    bool headless = false;
    // Where pictures go; empty: "Pictures/" in the writable folder.
    std::string picturesFolder;
    std::chrono::milliseconds videoLength{2000};
  };

  // Makes a desktop host for the run the bridge's host; the runner gives the
  // returned host its quit handler.
  static DesktopHost* install(const reef::RunOptions& options);
  // "Lagoona/" in $XDG_PICTURES_DIR or ~/Pictures for a windowed run without
  // --data-dir; otherwise empty (the writable folder).
  static std::string picturesFolderFor(const reef::RunOptions& options);

  explicit DesktopHost(Options options);
  ~DesktopHost() override;

  // What "Yes" in the exit dialog does; the runner ends its loop.
  void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
  bool isVideoPlaying() const { return m_videoPlaying; }

  void share() override;
  void comment() override;
  void showParentsMail() override;
  void ExitGame() override;
  std::optional<bool> checkCanSaveImg() override { return true; }
  // A new file name in the pictures folder (created), "Lagoona_0001.png" and on.
  std::optional<std::string> getCaptureImgPath() override;
  void flushCameraEnviroment(const std::string& path) override;
  void sendEmail(const std::string& path) override;
  void showBannerAD() override;
  void hideBannerAD() override;
  void showInterstitialAd() override;
  void hideNativeAd() override;
  std::optional<bool> hasVideoAd() override { return true; }
  void playVideo(const std::string& kind) override;

 private:
  std::string picturesFolder() const;
  // Main thread only: the screen goes once the video thread has finished.
  void showVideoScreen();
  void hideVideoScreen();

  Options m_options;
  std::function<void()> m_quitHandler;
  int m_nextPictureNumber = 1;
  reef::RefPtr<reef::Node> m_videoScreen;

  std::atomic<bool> m_videoPlaying{false};
  std::mutex m_videoMutex;
  std::condition_variable_any m_videoWakeUp;
  // Last: it stops and joins before the members it uses go.
  std::jthread m_videoThread;
};
