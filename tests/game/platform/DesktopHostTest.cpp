/*
 * Checks the desktop host in two ways: picture folders, capture paths and the exit request
 * directly on a DesktopHost, and videos through the SupSDK bridge that owns the host. A video's
 * result comes from another thread and reaches the observer only when a frame runs, so the video
 * tests step frames before they look at the posts. The environment, the writable path, the bridge
 * and the director are shared by the whole process, so tests that change them put them back or
 * reset them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>

#include "Platform/DesktopHost.h"
#include "Support/Notifications.h"
#include "base/FileUtils.h"
#include "engine/base/TempFolder.h"
#include "game/platform/BridgeTestSupport.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "input/Touch.h"
#include "platform/RunOptions.h"
#include "render/Label.h"
#include "scene/Scene.h"

namespace {

using namespace std::chrono_literals;
using bridge_test::runFrame;
using bridge_test::VideoObserver;
using reef::testing::TempFolder;

// The default of two seconds serves tests that play no video; video tests pass a length that suits
// what they wait for.
DesktopHost::Options hostOptions(bool headless, std::chrono::milliseconds videoLength = 2s) {
  DesktopHost::Options options;
  options.headless = headless;
  options.videoLength = videoLength;
  return options;
}

// Sets (or unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable, which is a different case from setting it to an empty
    // text.
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Restores the earlier value, or removes the variable if there was none.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SupSDKDesktopHostTest, PicturesFolderFollowsTheRun) {
  struct Case {
    bool headless;
    const char* dataDir;
    const char* xdgPictures;
    const char* home;
    std::string expected;  // empty: the writable folder
  };
  // XDG_PICTURES_DIR wins over HOME, with or without a final slash, but a relative one is passed
  // over: "relative/pics" gives /home/ann/Pictures/Lagoona/. A headless run or a data folder of
  // its own overrules both variables.
  const Case cases[] = {
      {false, "", "/media/pics", "/home/ann", "/media/pics/Lagoona/"},
      {false, "", "/media/pics/", "/home/ann", "/media/pics/Lagoona/"},
      {false, "", nullptr, "/home/ann", "/home/ann/Pictures/Lagoona/"},
      {false, "", "relative/pics", "/home/ann", "/home/ann/Pictures/Lagoona/"},
      {false, "", nullptr, nullptr, ""},
      {true, "", "/media/pics", "/home/ann", ""},
      {false, "/tmp/run", "/media/pics", "/home/ann", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.empty() ? "writable folder" : c.expected);
    ScopedEnv pictures("XDG_PICTURES_DIR", c.xdgPictures);
    ScopedEnv home("HOME", c.home);
    reef::RunOptions options;
    options.headless = c.headless;
    options.dataDir = c.dataDir;
    EXPECT_EQ(DesktopHost::picturesFolderFor(options), c.expected);
  }
}

TEST(SupSDKDesktopHostTest, CapturePathsAreNewFilesInACreatedFolder) {
  TempFolder temp;
  DesktopHost::Options options = hostOptions(true);
  options.picturesFolder = temp.file("deep/Pictures");
  DesktopHost host(options);

  // Asking for a path creates the folder but not the picture, which is why the test can write a
  // file of its own there next.
  EXPECT_EQ(host.getCaptureImgPath(), temp.file("deep/Pictures/Lagoona_0001.png"));
  EXPECT_TRUE(temp.exists("deep/Pictures"));
  std::ofstream(temp.file("deep/Pictures/Lagoona_0003.png")) << "taken";
  // Two paths asked for before anything is written still differ.
  EXPECT_EQ(host.getCaptureImgPath(), temp.file("deep/Pictures/Lagoona_0002.png"));
  // Number 1 was handed out though never written, and 3 exists on disk, so the calls after the
  // first give 2 and then 4.
  EXPECT_EQ(host.getCaptureImgPath(), temp.file("deep/Pictures/Lagoona_0004.png"));
  EXPECT_TRUE(host.checkCanSaveImg().value_or(false));
}

TEST(SupSDKDesktopHostTest, WithoutAFolderPicturesGoUnderTheWritableFolder) {
  TempFolder temp;
  const std::string previous = reef::FileUtils::instance().writablePath();
  reef::FileUtils::instance().setWritablePath(temp.path());
  DesktopHost host(hostOptions(true));
  EXPECT_EQ(host.getCaptureImgPath(), temp.file("Pictures/Lagoona_0001.png"));
  // Reached even when the check above fails, since EXPECT_EQ does not leave the test, so later
  // tests get their writable path back.
  reef::FileUtils::instance().setWritablePath(previous);
}

TEST(SupSDKDesktopHostTest, UncreatablePicturesFolderGivesAnEmptyPath) {
  TempFolder temp;
  // A plain file stands where a parent folder would be needed, so creating the folder fails
  // whatever the user's permissions. The answer must be an empty text; an optional without a value
  // would not compare equal to it.
  temp.write("file", "not a folder");
  DesktopHost::Options options = hostOptions(true);
  options.picturesFolder = temp.file("file/Pictures");
  DesktopHost host(options);
  EXPECT_EQ(host.getCaptureImgPath(), "");
}

TEST(SupSDKDesktopHostTest, ExitGameNeverQuitsWithoutAskingThePlayer) {
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "windowed, no video subsystem");
    DesktopHost host(hostOptions(headless));
    bool quit = false;
    // The handler only notes the call, so a wrong quit shows up as a failed check instead of
    // ending the test program.
    host.setQuitHandler([&quit] { quit = true; });
    host.ExitGame();
    EXPECT_FALSE(quit);
  }
}

// Videos through the process's bridge with a desktop host.
class SupSDKDesktopVideoTest : public ::testing::Test {
 protected:
  // Starts from a fresh bridge so no earlier host or video id carries over. The bridge owns the
  // host; the returned pointer is good only while that host stays installed.
  DesktopHost* install(DesktopHost::Options options) {
    bridge_test::freshBridge();
    auto host = std::make_unique<DesktopHost>(std::move(options));
    DesktopHost* raw = host.get();
    SupSDK::instance()->setHost(std::move(host));
    return raw;
  }
  void TearDown() override {
    // One last frame runs while the bridge and the observer still exist, so that work left for the
    // main thread does not reach the next test.
    runFrame();
    SupSDK::destroyInstance();
  }

  // Frames until `count` posts were seen, for at most `limit` of wall time.
  void runFramesUntilPosts(size_t count, std::chrono::milliseconds limit) {
    // Reaching the limit only ends the loop without failing, so callers must check the number of
    // posts themselves.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (observer.posts.size() < count && std::chrono::steady_clock::now() < end) {
      runFrame();
      std::this_thread::sleep_for(1ms);
    }
  }

  VideoObserver observer;
};

TEST_F(SupSDKDesktopVideoTest, HeadlessVideoWaitsForTheScriptsResult) {
  install(hostOptions(true, 1ms));
  SupSDK::instance()->playVideo("ItemVideo", 8);
  // Twenty times the video's length, then 120 frames: a host that timed videos in a headless run
  // would have posted by now.
  std::this_thread::sleep_for(20ms);
  for (int i = 0; i < 120; ++i) runFrame();
  EXPECT_TRUE(observer.posts.empty());

  bridge_test::reportVideoFromHostThread(0, "ItemVideo");
  // The report was made on another thread; this frame delivers it. The payload "8" is the id given
  // to playVideo, not part of the report.
  runFrame();
  ASSERT_EQ(observer.posts.size(), 1u);
  EXPECT_EQ(observer.posts[0].payload, "8");
}

TEST_F(SupSDKDesktopVideoTest, WindowedVideoReportsSuccessFromItsOwnThread) {
  DesktopHost* host = install(hostOptions(false, 30ms));
  SupSDK::instance()->playVideo("BaoXiang", 4);
  EXPECT_TRUE(host->isVideoPlaying());
  SupSDK::instance()->playVideo("BaoXiang", 5);  // while one plays: not started again
  runFramesUntilPosts(1, 5s);
  ASSERT_EQ(observer.posts.size(), 1u);
  EXPECT_EQ(observer.posts[0].name, notify::kWatchVideoGift.text());
  // The second request starts no new video, yet its id replaces the first, so the single post
  // carries 5 and not 4.
  EXPECT_EQ(observer.posts[0].payload, "5");
  EXPECT_TRUE(observer.posts[0].onMainThread);
  EXPECT_FALSE(host->isVideoPlaying());

  SupSDK::instance()->playVideo("ItemVideo", 6);  // the next video starts again
  runFramesUntilPosts(2, 5s);
  ASSERT_EQ(observer.posts.size(), 2u);
  EXPECT_EQ(observer.posts[1].name, notify::kWatchVideo.text());
}

TEST_F(SupSDKDesktopVideoTest, WindowedVideoCoversTheGameUntilItsResult) {
  reef::Scene* scene = reef::Scene::create();
  reef::Director::instance().runWithScene(scene);
  int touchesBeneath = 0;
  auto* beneath = reef::EventListenerTouchOneByOne::create();
  // The count is above zero after the increment, so the listener claims every touch that gets
  // through to it.
  beneath->onTouchBegan = [&touchesBeneath](reef::Touch*, reef::Event*) { return ++touchesBeneath > 0; };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(beneath, scene);

  install(hostOptions(false, 50ms));
  SupSDK::instance()->playVideo("ItemVideo", 2);
  // The video screen is a child of the running scene, so the scene must be running before
  // playVideo is called.
  reef::Node* screen = scene->getChildByName(DesktopHost::kVideoScreenName);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getChildren().size(), 1u);
  auto* label = dynamic_cast<reef::Label*>(screen->getChildren()[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "Video\u2026");
  auto& dispatcher = reef::Director::instance().getEventDispatcher();
  dispatcher.dispatchTouch(reef::TouchPhase::Began, 0, {320, 480});
  dispatcher.dispatchTouch(reef::TouchPhase::Ended, 0, {320, 480});
  // The tap in the middle of the window must stop at the video screen; the same tap after the
  // result counts 1.
  EXPECT_EQ(touchesBeneath, 0);

  runFramesUntilPosts(1, 5s);
  ASSERT_EQ(observer.posts.size(), 1u);
  EXPECT_EQ(scene->getChildByName(DesktopHost::kVideoScreenName), nullptr)
      << "the screen goes in the frame the result arrives";
  dispatcher.dispatchTouch(reef::TouchPhase::Began, 0, {320, 480});
  dispatcher.dispatchTouch(reef::TouchPhase::Ended, 0, {320, 480});
  EXPECT_EQ(touchesBeneath, 1);
  // The scene's listener refers to the local touchesBeneath, so the director is reset before that
  // variable goes.
  reef::Director::instance().reset();
}

TEST_F(SupSDKDesktopVideoTest, AHostThatGoesEndsItsVideoWithoutAResult) {
  // Ten seconds is far longer than the test runs, so the video is still playing when its host is
  // taken away.
  install(hostOptions(false, 10s));
  SupSDK::instance()->playVideo("ItemVideo", 1);
  SupSDK::instance()->setHost(nullptr);
  for (int i = 0; i < 10; ++i) runFrame();
  EXPECT_TRUE(observer.posts.empty());
}

}  // namespace
