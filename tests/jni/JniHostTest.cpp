#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "JavaTestSupport.h"
#include "Platform/JniHost.h"
#include "Platform/SupSDK.h"
#include "Support/Notifications.h"
#include "game/platform/BridgeTestSupport.h"
#include "scene/Director.h"

namespace {

using bridge_test::runFrame;
using jni_test::kBareHostClass;
using jni_test::kHostClass;

// The same path in both encodings, mixing accented Latin, CJK and a character outside the BMP that
// takes four bytes here and two units in Java.
const std::string kPictureUtf8 = "Fotos/Äpfel/照片\xF0\x9F\x90\xA0.png";
const std::u16string kPictureUtf16 = u"Fotos/Äpfel/照片\U0001F420.png";

class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jni_test::javaVM(), nullptr);
    // The old bridge goes first, so that neither its host nor a pending video reaches this test.
    SupSDK::destroyInstance();
    JniHost::install(jni_test::javaVM());
    sdk = SupSDK::instance();
    // Message boxes are collected as ids, which lets a test check both that one was asked for and
    // that none was.
    sdk->setMessageBoxPresenter([this](const std::string& id) { messageBoxes.push_back(id); });
    jni_test::setStaticBooleanField(kHostClass, "canSaveImage", true);
    jni_test::setStaticBooleanField(kHostClass, "videoReady", true);
    jni_test::setStaticStringField(kHostClass, "capturePath", kPictureUtf16);
    jni_test::takeHostCalls();
  }
  void TearDown() override {
    // Runs a last frame while the bridge still exists, so that results waiting for the next frame
    // are not left over for the following test.
    runFrame();
    SupSDK::destroyInstance();
    EXPECT_FALSE(jni_test::mainEnv()->ExceptionCheck()) << "an exception was left pending";
  }

  SupSDK* sdk = nullptr;
  std::vector<std::string> messageBoxes;
};

TEST_F(JniHostTest, EveryCallReachesItsHostMethod) {
  JniHost host;
  EXPECT_EQ(host.className(), kHostClass);
  host.share();
  host.comment();
  host.showParentsMail();
  host.ExitGame();
  host.flushCameraEnviroment("/sdcard/a.png");
  host.sendEmail("/sdcard/b.png");
  host.showBannerAD();
  host.hideBannerAD();
  host.showInterstitialAd();
  host.hideNativeAd();
  host.playVideo("BaoXiang");
  // The record keeps the order of the calls, one per line, with a text argument after a colon.
  EXPECT_EQ(jni_test::takeHostCalls(),
            "share\ncomment\nshowParentsMail\nExitGame\nflushCameraEnviroment:/sdcard/a.png\n"
            "sendEmail:/sdcard/b.png\nshowBannerAD\nhideBannerAD\nshowInterstitialAd\nhideNativeAd\n"
            "playVideo:BaoXiang");
}

TEST_F(JniHostTest, QueriesAnswerWhatTheHostSays) {
  // Both answers are tried, so a fixed result cannot pass. The two fields change together, and the
  // record then shows two queries for each round.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    jni_test::setStaticBooleanField(kHostClass, "canSaveImage", answer);
    jni_test::setStaticBooleanField(kHostClass, "videoReady", answer);
    EXPECT_EQ(sdk->checkCanSaveImg(), answer);
    EXPECT_EQ(sdk->canPlayVideo(), answer);
  }
  EXPECT_EQ(jni_test::takeHostCalls(), "checkCanSaveImg\nhasVideoAd\ncheckCanSaveImg\nhasVideoAd");
}

TEST_F(JniHostTest, PicturePathsWithAnyCharactersRoundTrip) {
  const std::string path = sdk->getCaptureImgPath();
  EXPECT_EQ(path, kPictureUtf8);
  sdk->FlushCapturePicture(path);
  EXPECT_EQ(jni_test::staticStringField(kHostClass, "lastText"), kPictureUtf16);
  // Emptied in between, because the second check would otherwise pass on the text left by the
  // first call.
  jni_test::setStaticStringField(kHostClass, "lastText", u"");
  sdk->shareToEmail(path);
  EXPECT_EQ(jni_test::staticStringField(kHostClass, "lastText"), kPictureUtf16);
}

TEST_F(JniHostTest, AHostLackingMethodsGivesTheBridgesDefaults) {
  // The first class has some of the methods and the second does not exist, yet both have to end in
  // the same defaults. The bridge takes ownership of each host and replaces the one before.
  for (const char* className : {kBareHostClass, "com/lagoona/game/NoSuchHost"}) {
    SCOPED_TRACE(className);
    sdk->setHost(std::make_unique<JniHost>(className));
    sdk->share();
    sdk->comment();
    sdk->showParentsMail();
    sdk->ExitGame();
    sdk->FlushCapturePicture("/a.png");
    sdk->shareToEmail("/a.png");
    sdk->showBannerAD();
    sdk->hideBannerAD();
    sdk->HideNativeAd();
    sdk->playVideo("ItemVideo", 1);
    // Without a usable answer, saving counts as allowed, no video is ready and the picture path is
    // empty. The bare class reaches this in different ways: its save check throws, its video query
    // is missing and its path is null.
    EXPECT_TRUE(sdk->checkCanSaveImg());
    EXPECT_FALSE(sdk->canPlayVideo());
    EXPECT_EQ(sdk->getCaptureImgPath(), "");
    EXPECT_FALSE(jni_test::mainEnv()->ExceptionCheck());
  }
  // Only the first round can add to this count, since the class of the second round does not
  // exist.
  EXPECT_EQ(jni_test::staticIntField(kBareHostClass, "shares"), 1) << "the method it has is called";
  EXPECT_EQ(jni_test::takeHostCalls(), "") << "nothing reached the full host";
}

TEST_F(JniHostTest, DesignSizeTravelsAsFloatBitPatterns) {
  struct Case {
    float width, height;
    jint expectedWidth, expectedHeight;
  };
  // The sizes cross as the raw bits of a float in an int. 640 is 1.25 times 2 to the 9th, so the
  // exponent field is 136 and the bits are 44200000 in hex; 960 is 1.875 times the same power and
  // gives 44700000. The width of 853.5 shows that a fraction is not rounded away.
  const Case cases[] = {
      {640, 960, 0x44200000, 0x44700000},
      {853.5f, 1280, std::bit_cast<jint>(853.5f), std::bit_cast<jint>(1280.0f)},
  };
  JNIEnv* env = jni_test::mainEnv();
  jclass host = env->FindClass(kHostClass);
  ASSERT_NE(host, nullptr);
  jmethodID askDesignSize = env->GetStaticMethodID(host, "askDesignSize", "()[I");
  ASSERT_NE(askDesignSize, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    reef::Director::instance().setDesignResolutionSize(c.width, c.height, reef::ResolutionPolicy::ExactFit);
    auto size = static_cast<jintArray>(env->CallStaticObjectMethod(host, askDesignSize));
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(size, nullptr);
    // The length is checked before the copy, because reading two elements from a shorter array
    // would raise a Java exception.
    ASSERT_EQ(env->GetArrayLength(size), 2);
    jint values[2] = {};
    env->GetIntArrayRegion(size, 0, 2, values);
    EXPECT_EQ(values[0], c.expectedWidth);
    EXPECT_EQ(values[1], c.expectedHeight);
    env->DeleteLocalRef(size);
  }
  env->DeleteLocalRef(host);
  // The director is shared by the whole process, so the size is put back for the tests that
  // follow.
  reef::Director::instance().setDesignResolutionSize(640, 960, reef::ResolutionPolicy::ExactFit);
}

TEST_F(JniHostTest, VideoResultFromAJavaThreadArrivesOnTheNextFrame) {
  bridge_test::VideoObserver observer;
  sdk->playVideo("ItemVideo", 42);
  EXPECT_EQ(jni_test::takeHostCalls(), "playVideo:ItemVideo");

  jni_test::callStaticIntString(kHostClass, "reportVideoFromThread", 0, u"ItemVideo");
  EXPECT_TRUE(observer.posts.empty()) << "delivered before the next frame";
  runFrame();
  ASSERT_EQ(observer.posts.size(), 1u);
  EXPECT_EQ(observer.posts[0].name, notify::kWatchVideo.text());
  EXPECT_EQ(observer.posts[0].payload, "42");
  EXPECT_TRUE(observer.posts[0].onMainThread);
  EXPECT_TRUE(messageBoxes.empty());

  jni_test::callStaticIntString(kHostClass, "reportVideoFromThread", 1, u"ItemVideo");
  EXPECT_TRUE(messageBoxes.empty()) << "delivered before the next frame";
  runFrame();
  EXPECT_EQ(messageBoxes, std::vector<std::string>{"Item4"});
  EXPECT_EQ(observer.posts.size(), 1u);
}

}  // namespace
