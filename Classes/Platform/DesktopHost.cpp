/*
 * Answers the SDK bridge's requests on a desktop. Sharing, rating, parents' mail and leaving open
 * a DesktopPanel and do their work in its callback, while the ad calls just write to the log. A
 * windowed video runs on two sides: a worker thread waits out its length, and a screen on the main
 * thread covers the game. The two meet in the atomic m_videoPlaying, which the worker clears and a
 * scheduled check reads, so the worker never touches scene nodes.
 */
#include "Platform/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Platform/DesktopPanel.h"
#include "Platform/SupSDK.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "platform/AppRunner.h"
#include "platform/RunOptions.h"
#include "render/Image.h"
#include "render/Label.h"
#include "render/LayerColor.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace {

// A folder of that many pictures is full; the search must end somewhere.
constexpr int kMaxPictureNumber = 99999;

// Above every form and message box of the game.
constexpr int kVideoScreenZOrder = 10000;
constexpr const char* kVideoScreenCheckKey = "DesktopHost_VideoScreen";
// The game's rounded font, from the Debian package fonts-comic-neue.
constexpr const char* kVideoScreenFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

// An empty folder stays empty instead of turning into the root "/"; "/a" becomes "/a/" and "/a/"
// is unchanged.
std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string DesktopHost::picturesFolderFor(const reef::RunOptions& options) {
  if (options.headless || !options.dataDir.empty()) return {};
  // A relative path in the variable is ignored and the search goes on to HOME; with
  // HOME=/home/user the result is /home/user/Pictures/Lagoona/.
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR");
      pictures && reef::FileUtils::isAbsolutePath(pictures))
    return withSlash(pictures) + "Lagoona/";
  if (const char* home = std::getenv("HOME"); home && reef::FileUtils::isAbsolutePath(home))
    return withSlash(home) + "Pictures/Lagoona/";
  return {};
}

DesktopHost* DesktopHost::install(const reef::RunOptions& options) {
  Options hostOptions;
  hostOptions.headless = options.headless;
  hostOptions.picturesFolder = picturesFolderFor(options);
  auto host = std::make_unique<DesktopHost>(std::move(hostOptions));
  // The plain pointer is taken before the move empties the unique_ptr. The bridge owns the host
  // afterwards, so the caller must not delete it.
  DesktopHost* desktop = host.get();
  SupSDK::instance()->setHost(std::move(host));
  return desktop;
}

DesktopHost::DesktopHost(Options options) : m_options(std::move(options)) {}

DesktopHost::~DesktopHost() {
  // The stop request cuts the worker's wait short, and the join makes sure it has finished before
  // the screen and the members it uses go away.
  m_videoThread.request_stop();
  if (m_videoThread.joinable()) m_videoThread.join();
  hideVideoScreen();
}

// What would leave the game on a phone waits behind the parental gate; the
// desktop then says what happened, so a click never seems to do nothing.
void DesktopHost::share() {
  // The picture is the screen as the player pressed share, before the gate covers it.
  reef::AppRunner* runner = reef::AppRunner::current();
  // The closure is copied along with its std::function, so the picture is held by a shared pointer
  // and not duplicated. With no runner or renderer the image is empty, which the callback reports
  // as a failed save.
  auto shot = std::make_shared<reef::Image>(
      runner && runner->renderer() ? runner->renderer()->readFramebuffer() : reef::Image());
  DesktopPanel::showGate([this, shot] {
    // The name is chosen once the gate has been passed, so closing the gate uses up no picture
    // number.
    const std::optional<std::string> path = getCaptureImgPath();
    // The order of the tests matters: the path is checked for a value and for text before it is
    // used. getCaptureImgPath signals failure with an empty string, not with nullopt.
    if (shot->empty() || !path || path->empty() || !shot->saveToFile(*path)) {
      REEF_LOG_ERROR("DesktopHost: cannot save the picture to share");
      DesktopPanel::showMessage("The picture could not be saved.");
      return;
    }
    REEF_LOG_INFO("DesktopHost: shared picture saved at %s", path->c_str());
    const std::filesystem::path saved(*path);
    DesktopPanel::showMessage("A picture of the game is saved in\n" + saved.parent_path().string() + "\nas " +
                              saved.filename().string());
  });
}

void DesktopHost::comment() {
  DesktopPanel::showGate([] {
    REEF_LOG_INFO("DesktopHost: rating: the mobile app opens the store page here");
    DesktopPanel::showMessage("On a phone or tablet, this opens the app store to rate Lagoona.");
  });
}

void DesktopHost::showParentsMail() {
  DesktopPanel::showGate([] {
    REEF_LOG_INFO("DesktopHost: parents' mail: the mobile app opens the mail client here");
    DesktopPanel::showMessage("On a phone or tablet, this opens your mail app to write to us.");
  });
}

void DesktopHost::ExitGame() {
  DesktopPanel::askYesNo("Do you want to leave the game?", [this] {
    if (!m_quitHandler) {
      REEF_LOG_ERROR("DesktopHost: the player chose to leave, but nothing can end the game");
      return;
    }
    m_quitHandler();
  });
}

// Both branches end in a slash, which getCaptureImgPath relies on when it appends the file name
// directly.
std::string DesktopHost::picturesFolder() const {
  if (!m_options.picturesFolder.empty()) return withSlash(m_options.picturesFolder);
  return reef::FileUtils::instance().writablePath() + "Pictures/";
}

std::optional<std::string> DesktopHost::getCaptureImgPath() {
  const std::string folder = picturesFolder();
  if (!reef::FileUtils::createDirectories(folder)) {
    REEF_LOG_ERROR("DesktopHost: cannot create the pictures folder %s", folder.c_str());
    return std::string();
  }
  // The search resumes from the member and skips names already on disk: with 0001 and 0002 present
  // it returns Lagoona_0003.png and starts from 4 next time. Once the range is used up, later
  // calls fail at once.
  for (; m_nextPictureNumber <= kMaxPictureNumber; ++m_nextPictureNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "Lagoona_%04d.png", m_nextPictureNumber);
    std::string path = folder + name;
    std::error_code error;
    // A name whose existence cannot be determined counts as taken, so an existing picture is not
    // overwritten by mistake.
    if (!std::filesystem::exists(path, error) && !error) {
      ++m_nextPictureNumber;
      return path;
    }
  }
  REEF_LOG_ERROR("DesktopHost: the pictures folder %s has no free picture name", folder.c_str());
  return std::string();
}

void DesktopHost::flushCameraEnviroment(const std::string& path) {
  REEF_LOG_DEBUG("DesktopHost: picture saved at %s", path.c_str());
}

void DesktopHost::sendEmail(const std::string& path) {
  REEF_LOG_DEBUG("DesktopHost: e-mail with the picture %s", path.c_str());
}

void DesktopHost::showBannerAD() { REEF_LOG_DEBUG("DesktopHost: show banner ad"); }

void DesktopHost::hideBannerAD() { REEF_LOG_DEBUG("DesktopHost: hide banner ad"); }

void DesktopHost::showInterstitialAd() { REEF_LOG_DEBUG("DesktopHost: interstitial ad"); }

void DesktopHost::hideNativeAd() { REEF_LOG_DEBUG("DesktopHost: hide native ad"); }

void DesktopHost::playVideo(const std::string& kind) {
  if (m_options.headless) {
    // The clock is the script's: its `video RESULT KIND` reports the result.
    REEF_LOG_DEBUG("DesktopHost: video %s waits for the script's result", kind.c_str());
    return;
  }
  if (m_videoPlaying) {
    REEF_LOG_DEBUG("DesktopHost: a video is playing; %s is not started", kind.c_str());
    return;
  }
  // An earlier worker may have cleared the flag but still be reporting its result. Joining it here
  // lets that report finish; assigning over a running jthread would request a stop first and could
  // suppress it.
  if (m_videoThread.joinable()) m_videoThread.join();
  REEF_LOG_DEBUG("DesktopHost: playing video %s", kind.c_str());
  // Set before the screen and the worker exist: the screen's check removes it as soon as it sees
  // false, and the worker's clearing must come after this.
  m_videoPlaying = true;
  showVideoScreen();
  m_videoThread = std::jthread([this, kind](std::stop_token stop) {
    {
      std::unique_lock lock(m_videoMutex);
      // The predicate is constantly false, so a spurious wake-up does not end the video; the wait
      // ends at the full length, 2000 ms by default, or on a stop request.
      m_videoWakeUp.wait_for(lock, stop, m_options.videoLength, [] { return false; });
    }
    m_videoPlaying = false;
    // Runs on the worker thread, without the mutex held. A host being destroyed has requested a
    // stop, and then no result is reported.
    if (!stop.stop_requested()) SupSDK::watchVideoComplete(0, kind);
  });
}

void DesktopHost::showVideoScreen() {
  reef::Director& director = reef::Director::instance();
  reef::Scene* scene = director.getRunningScene();
  // Without a running scene there is no cover, but the worker still times the video and reports
  // it.
  if (!scene) return;
  reef::LayerColor* screen = reef::LayerColor::create({12, 24, 48, 235});
  screen->setName(kVideoScreenName);
  // The screen's dark colour is its own, not the text's.
  screen->setCascadeColorEnabled(false);
  screen->setCascadeOpacityEnabled(false);
  if (reef::Label* label = reef::Label::createWithTTF("Video\u2026", kVideoScreenFont, 72)) {
    label->setPosition(director.getWinSize().width / 2, director.getWinSize().height / 2);
    screen->addChild(label);
  }
  // The video covers the game: nothing beneath it takes a touch.
  auto* blocker = reef::EventListenerTouchOneByOne::create();
  blocker->setSwallowTouches(true);
  blocker->onTouchBegan = [](reef::Touch*, reef::Event*) { return true; };
  director.getEventDispatcher().addEventListenerWithSceneGraphPriority(blocker, screen);
  scene->addChild(screen, kVideoScreenZOrder);
  m_videoScreen = screen;
  // An interval of 0 makes the check run every frame, so the cover goes on the first frame after
  // the worker clears the flag.
  director.getScheduler().schedule(
      [this](float) {
        if (!m_videoPlaying) hideVideoScreen();
      },
      this, kVideoScreenCheckKey, 0, reef::Scheduler::kRepeatForever, 0, false);
}

// Called by the scheduled check and by the destructor, with or without a screen. The check is
// unscheduled first because it captures this host.
void DesktopHost::hideVideoScreen() {
  reef::Director::instance().getScheduler().unschedule(kVideoScreenCheckKey, this);
  if (!m_videoScreen) return;
  // The RefPtr keeps the node valid even if the scene that held it has already gone.
  m_videoScreen->removeFromParent();
  m_videoScreen.reset();
}
