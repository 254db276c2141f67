/*
 * Checks the SupSDK bridge from both sides: calls going out to a host and video results coming
 * back. A FakeHost writes down each call it gets as text, so the tests compare what the host saw
 * with the bridge's own call log and with its JSON dump. Time passes only through frames, which
 * move the ad timer and also deliver results that were reported from another thread. The video
 * tests add an observer for notifications and a list of message boxes, and expect both to stay
 * empty until the next frame. The last tests send the same results through the automation driver's
 * text command.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Platform/SupSDK.h"
#include "Support/Notifications.h"
#include "automation/AutomationDriver.h"
#include "base/Log.h"
#include "game/platform/BridgeTestSupport.h"

namespace {

using bridge_test::FakeHost;
using bridge_test::runFrame;
using bridge_test::VideoObserver;

// The ad timer is checked against this rate: 90 * 60 = 5400 frames count as 90 seconds.
constexpr int kFramesPerSecond = 60;

void runSeconds(int seconds) {
  for (int i = 0; i < seconds * kFramesPerSecond; ++i) runFrame();
}

// Lets an AutomationDriver move the game by the same runFrame the tests use. The step length it
// passes is ignored, and a screenshot is reported as failed.
struct FrameTarget : reef::AutomationTarget {
  void advanceFrame(float) override { runFrame(); }
  bool saveScreenshot(const std::string&) override { return false; }
};

// A bridge fresh from creation, so that its ad timer starts at 30.
class SupSDKTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk = bridge_test::freshBridge();
    auto fake = std::make_unique<FakeHost>();
    // The raw pointer is taken before the move, because `fake` is null afterwards. The bridge owns
    // the host from then on.
    host = fake.get();
    sdk->setHost(std::move(fake));
  }
  void TearDown() override { SupSDK::destroyInstance(); }

  // Counts entries equal to the bare name. FakeHost puts a space and the argument after the name
  // when there is one, and such an entry would not match.
  int interstitials() const {
    return static_cast<int>(std::count(host->calls.begin(), host->calls.end(), "showInterstitialAd"));
  }

  SupSDK* sdk = nullptr;
  // Borrowed from the bridge, so it must not be used after destroyInstance.
  FakeHost* host = nullptr;
};

TEST_F(SupSDKTest, FirstInterstitialComesAfterNinetySecondsOfTicks) {
  // The timer starts at 30 and the first ad needs 120, so 90 seconds are missing. This loop runs
  // 5399 frames, one short, and the single runFrame below makes the difference.
  for (int frame = 0; frame < 90 * kFramesPerSecond - 1; ++frame) runFrame();
  sdk->showPopAD();
  EXPECT_EQ(interstitials(), 0) << "ad timer " << sdk->getAdTimer();
  runFrame();
  sdk->showPopAD();
  EXPECT_EQ(interstitials(), 1) << "ad timer " << sdk->getAdTimer();
  EXPECT_EQ(sdk->getAdTimer(), 0);
}

TEST_F(SupSDKTest, InterstitialsAreAtLeast120SecondsApart) {
  runSeconds(90);
  sdk->showPopAD();
  // The timer is back at 0 after the ad above, so this call is refused. Refused calls do not
  // restart the wait: after the refusal at 119 seconds, one more second is enough.
  sdk->showPopAD();
  runSeconds(119);
  sdk->showPopAD();
  EXPECT_EQ(interstitials(), 1);
  runSeconds(1);
  sdk->showPopAD();
  EXPECT_EQ(interstitials(), 2);
}

TEST_F(SupSDKTest, AdTimerStopsAt200) {
  // Without a cap the timer would read 30 + 300 = 330.
  runSeconds(300);
  EXPECT_EQ(sdk->getAdTimer(), SupSDK::kAdTimerMax);
}

TEST_F(SupSDKTest, EveryOperationReachesItsHostMethodAndIsRecorded) {
  // `hostCall` is the text FakeHost writes: the method name, then a space and the argument if
  // there is one. `recordedArgs` is what the bridge's own log should hold for the same call.
  struct Case {
    std::function<void(SupSDK&)> operation;
    std::string hostCall;
    std::vector<std::string> recordedArgs;
  };
  // Operation and host method can differ in name: shareToEmail arrives as sendEmail, canPlayVideo
  // as hasVideoAd. In the playVideo row the 3 is absent from both the host call and the log, which
  // carry just the kind. showPopAD is not in the table because the throttle would refuse it on a
  // fresh timer.
  const std::vector<Case> cases = {
      {[](SupSDK& s) { s.share(); }, "share", {}},
      {[](SupSDK& s) { s.comment(); }, "comment", {}},
      {[](SupSDK& s) { s.showParentsMail(); }, "showParentsMail", {}},
      {[](SupSDK& s) { s.ExitGame(); }, "ExitGame", {}},
      {[](SupSDK& s) { s.checkCanSaveImg(); }, "checkCanSaveImg", {}},
      {[](SupSDK& s) { s.getCaptureImgPath(); }, "getCaptureImgPath", {}},
      {[](SupSDK& s) { s.FlushCapturePicture("/p/1.png"); }, "flushCameraEnviroment /p/1.png", {"/p/1.png"}},
      {[](SupSDK& s) { s.shareToEmail("/p/2.png"); }, "sendEmail /p/2.png", {"/p/2.png"}},
      {[](SupSDK& s) { s.showBannerAD(); }, "showBannerAD", {}},
      {[](SupSDK& s) { s.hideBannerAD(); }, "hideBannerAD", {}},
      {[](SupSDK& s) { s.HideNativeAd(); }, "hideNativeAd", {}},
      {[](SupSDK& s) { s.canPlayVideo(); }, "hasVideoAd", {}},
      {[](SupSDK& s) { s.playVideo("BaoXiang", 3); }, "playVideo BaoXiang", {"BaoXiang"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostCall);
    // Cleared for each case, so the comparison below also fails if an operation makes a second
    // host call.
    host->calls.clear();
    c.operation(*sdk);
    EXPECT_EQ(host->calls, std::vector<std::string>{c.hostCall});
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(sdk->getHostCalls().calls().empty());
    const HostCallLog::Call& recorded = sdk->getHostCalls().calls().back();
    // Cuts the argument off: "sendEmail /p/2.png" has its space at 9 and gives "sendEmail".
    // "share" has no space, find returns npos and the whole text stays.
    EXPECT_EQ(recorded.name, c.hostCall.substr(0, c.hostCall.find(' ')));
    EXPECT_EQ(recorded.args, c.recordedArgs);
  }
}

TEST_F(SupSDKTest, QueriesPassTheHostsAnswers) {
  // Each query is asked with both answers, so a fixed return value cannot pass. The path holds a
  // non-ASCII letter to show that its bytes come through unchanged.
  host->canSave = false;
  host->videoReady = false;
  host->capturePath = "/pictures/Äpfel.png";
  EXPECT_FALSE(sdk->checkCanSaveImg());
  EXPECT_FALSE(sdk->canPlayVideo());
  EXPECT_EQ(sdk->getCaptureImgPath(), "/pictures/Äpfel.png");
  host->canSave = true;
  host->videoReady = true;
  EXPECT_TRUE(sdk->checkCanSaveImg());
  EXPECT_TRUE(sdk->canPlayVideo());
}

TEST_F(SupSDKTest, HostDumpListsTheCallsInOrderWithArgsAndAnswers) {
  sdk->showBannerAD();
  sdk->showPopAD();  // throttled: no host call
  sdk->shareToEmail("/p/\"quoted\".png");
  sdk->canPlayVideo();
  sdk->getCaptureImgPath();

  FrameTarget target;
  rapidjson::Document dump;
  ASSERT_FALSE(dump.Parse(reef::AutomationDriver(target).dumpJson().c_str()).HasParseError());
  const rapidjson::Value& calls = dump["host"];
  ASSERT_TRUE(calls.IsArray());
  // Five operations ran but four are listed, because the refused interstitial leaves no entry.
  ASSERT_EQ(calls.Size(), 4u);
  EXPECT_STREQ(calls[0]["call"].GetString(), "showBannerAD");
  EXPECT_EQ(calls[0]["args"].Size(), 0u);
  // An operation that returns nothing has no "result" member at all, so a reader of the dump has
  // to test for it first.
  EXPECT_FALSE(calls[0].HasMember("result"));
  EXPECT_STREQ(calls[1]["call"].GetString(), "sendEmail");
  EXPECT_STREQ(calls[1]["args"][0].GetString(), "/p/\"quoted\".png");
  EXPECT_STREQ(calls[2]["call"].GetString(), "hasVideoAd");
  EXPECT_TRUE(calls[2]["result"].GetBool());
  EXPECT_STREQ(calls[3]["call"].GetString(), "getCaptureImgPath");
  EXPECT_STREQ(calls[3]["result"].GetString(), "/pictures/a.png");
}

// Stands outside the fixture, whose SetUp would install a FakeHost.
TEST(SupSDKMissingHostTest, AHostWithoutMethodsGivesTheDefaults) {
  SupSDK& sdk = *bridge_test::freshBridge();  // its host lacks every method
  sdk.share();
  sdk.comment();
  sdk.showParentsMail();
  sdk.ExitGame();
  sdk.FlushCapturePicture("/p.png");
  sdk.shareToEmail("/p.png");
  sdk.showBannerAD();
  sdk.hideBannerAD();
  sdk.HideNativeAd();
  EXPECT_TRUE(sdk.checkCanSaveImg());
  EXPECT_FALSE(sdk.canPlayVideo());
  EXPECT_EQ(sdk.getCaptureImgPath(), "");
  sdk.playVideo("ItemVideo", 5);
  // The request is remembered even though the host could not play it, and the number is kept as
  // text.
  EXPECT_EQ(sdk.getVideoKind(), "ItemVideo");
  EXPECT_EQ(sdk.getVideoParam(), "5");
  runSeconds(90);
  sdk.showPopAD();
  EXPECT_EQ(sdk.getAdTimer(), 0) << "the throttle runs even when the host has no interstitials";
  // No fixture cleans up here. The checks above are all EXPECT, so a failure still reaches this
  // line.
  SupSDK::destroyInstance();
}

// The video path runs through the process's bridge: results from the host's
// thread are delivered to it on the main thread.
class SupSDKVideoTest : public SupSDKTest {
 protected:
  void SetUp() override {
    // Comes first because it creates the bridge that the presenter is set on.
    SupSDKTest::SetUp();
    sdk->setMessageBoxPresenter([this](const std::string& id) { messageBoxes.push_back(id); });
  }
  void TearDown() override {
    // Delivers results still waiting while the bridge and the lists they are written to exist.
    runFrame();
    SupSDKTest::TearDown();
  }

  VideoObserver observer;
  std::vector<std::string> messageBoxes;
};

// One result as the host reports it. 0 means watched, and the other values used here, 1 and -2,
// mean failure. `name` becomes part of the test's name, so it must be unique and made of letters
// and digits.
struct VideoCase {
  const char* name;
  const char* requestedKind;
  int result;
  const char* reportedKind;
  const char* expectedNotification;  // null: nothing is posted
  bool expectFailureMessage;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its bytes.
void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.name; }

class SupSDKVideoTableTest : public SupSDKVideoTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SupSDKVideoTableTest, ArrivesOnTheNextFrame) {
  const VideoCase& c = GetParam();
  sdk->playVideo(c.requestedKind, 42);
  EXPECT_EQ(host->calls.back(), std::string("playVideo ") + c.requestedKind);

  bridge_test::reportVideoFromHostThread(c.result, c.reportedKind);
  EXPECT_TRUE(observer.posts.empty()) << "delivered before the next frame";
  EXPECT_TRUE(messageBoxes.empty()) << "delivered before the next frame";

  runFrame();
  if (c.expectedNotification) {
    ASSERT_EQ(observer.posts.size(), 1u);
    EXPECT_EQ(observer.posts[0].name, c.expectedNotification);
    // The payload is the number given to playVideo, as text. The host reports only a result and a
    // kind.
    EXPECT_EQ(observer.posts[0].payload, "42");
    EXPECT_TRUE(observer.posts[0].onMainThread);
  } else {
    EXPECT_TRUE(observer.posts.empty());
  }
  EXPECT_EQ(messageBoxes,
            c.expectFailureMessage ? std::vector<std::string>{"Item4"} : std::vector<std::string>{});

  // A further frame shows that the result has left the queue. At most one post is allowed rather
  // than exactly one, since some cases post nothing.
  runFrame();
  EXPECT_LE(observer.posts.size(), 1u) << "a result is delivered once";
}

INSTANTIATE_TEST_SUITE_P(
    SupSDK, SupSDKVideoTableTest,
    ::testing::Values(
        VideoCase{"ItemWatched", "ItemVideo", 0, "ItemVideo", notify::kWatchVideo.text(), false},
        VideoCase{"GiftWatched", "BaoXiang", 0, "BaoXiang", notify::kWatchVideoGift.text(), false},
        VideoCase{"ItemNotWatched", "ItemVideo", 1, "ItemVideo", nullptr, true},
        VideoCase{"GiftFailed", "BaoXiang", -2, "BaoXiang", nullptr, true},
        VideoCase{"UnknownKind", "ItemVideo", 0, "SomethingElse", nullptr, false},
        VideoCase{"EmptyKind", "ItemVideo", 0, "", nullptr, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// The bridge keeps one parameter, so 9 replaces 7 and both results carry "9". Both also arrive in
// a single frame, which shows that the queue is emptied and not taken one entry a frame.
TEST_F(SupSDKVideoTest, ResultsCarryTheParameterOfTheLastRequest) {
  sdk->playVideo("ItemVideo", 7);
  sdk->playVideo("ItemVideo", 9);
  bridge_test::reportVideoFromHostThread(0, "ItemVideo");
  bridge_test::reportVideoFromHostThread(0, "ItemVideo");
  runFrame();
  ASSERT_EQ(observer.posts.size(), 2u) << "every result is delivered";
  EXPECT_EQ(observer.posts[0].payload, "9");
  EXPECT_EQ(observer.posts[1].payload, "9");
}

TEST_F(SupSDKVideoTest, UnknownKindIsIgnoredWithAnErrorLine) {
  reef::clearErrorLines();
  sdk->playVideo("ItemVideo", 1);
  // Called directly, this acts at once, so no frame is needed before the checks.
  sdk->videoResultCall("Coins", 0);
  EXPECT_TRUE(observer.posts.empty());
  EXPECT_TRUE(messageBoxes.empty());
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

TEST_F(SupSDKVideoTest, VideoResultCallWithAFailureShowsTheMessageOnly) {
  sdk->playVideo("BaoXiang", 1);
  sdk->videoResultCall("BaoXiang", 3);
  EXPECT_TRUE(observer.posts.empty());
  EXPECT_EQ(messageBoxes, std::vector<std::string>{"Item4"});
}

TEST_F(SupSDKVideoTest, FailureWithoutAMessageBoxLogsOneLine) {
  // With no presenter the failure has to end in an error line instead of a call through an empty
  // function.
  sdk->setMessageBoxPresenter(nullptr);
  reef::clearErrorLines();
  bridge_test::reportVideoFromHostThread(1, "ItemVideo");
  runFrame();
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

TEST_F(SupSDKVideoTest, DriverVideoCommandReportsLikeTheHost) {
  FrameTarget target;
  reef::AutomationDriver driver(target);
  sdk->playVideo("BaoXiang", 12);
  // The command takes the result first and the kind second. It waits for the next frame just as a
  // report from the host's thread does.
  ASSERT_TRUE(driver.runCommand("video 0 BaoXiang"));
  EXPECT_TRUE(observer.posts.empty());
  driver.frames(1);
  ASSERT_EQ(observer.posts.size(), 1u);
  EXPECT_EQ(observer.posts[0].name, notify::kWatchVideoGift.text());
  EXPECT_EQ(observer.posts[0].payload, "12");

  ASSERT_TRUE(driver.runCommand("video 1 BaoXiang"));
  driver.frames(1);
  // One entry after two commands: the watched video before it added no message.
  EXPECT_EQ(messageBoxes, std::vector<std::string>{"Item4"});
}

TEST_F(SupSDKVideoTest, DriverVideoCommandWithABadResultDeliversNothing) {
  FrameTarget target;
  reef::AutomationDriver driver(target);
  reef::clearErrorLines();
  // The command itself is accepted, so the return value is true although "yes" is no number. The
  // error line is the only sign of the bad result.
  EXPECT_TRUE(driver.runCommand("video yes ItemVideo"));
  driver.frames(1);
  EXPECT_TRUE(observer.posts.empty());
  EXPECT_TRUE(messageBoxes.empty());
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

}  // namespace
