/*
 * Checks the JNI helper against a real Java VM: text conversion, static calls, error handling and
 * the attachment of native threads. Results are compared through the separate JNI access of the
 * test support, so an error in the helper's own conversion cannot hide itself. The set-up hands
 * the VM to the helper and empties both the host's call record and the error lines, since the
 * tests count entries in them. The helper reports a call that could not be made as false or as an
 * empty optional, and the tests tell that apart from a real answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "JavaTestSupport.h"
#include "base/Log.h"
#include "platform/JniHelper.h"

namespace {

using jni_test::kBareHostClass;
using jni_test::kHostClass;
using reef::JniHelper;

class JniHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jni_test::javaVM(), nullptr);
    // Set for each test, because one test takes the VM away from the helper.
    JniHelper::setJavaVM(jni_test::javaVM());
    env = jni_test::mainEnv();
    ASSERT_NE(env, nullptr);
    jni_test::takeHostCalls();
    reef::clearErrorLines();
  }
  void TearDown() override { EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending"; }

  // activeCount covers the live threads in the caller's thread group. A native thread attached
  // without a group of its own joins the main group, so the count rises while it is attached and
  // falls back when it detaches.
  int threadsInMainGroup() {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    const int count = env->CallStaticIntMethod(threadClass, activeCount);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(threadClass);
    return count;
  }

  JNIEnv* env = nullptr;
};

TEST_F(JniHelperTest, TextsTravelAsRealUtf8BothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // The last two cases separate real UTF-8 from the modified form JNI uses. U+1F420 is the four
  // bytes F0 9F 90 A0 here and the surrogate pair D83D DC20 in Java, where modified UTF-8 would
  // spend three bytes on each surrogate; a zero would become C0 80. The explicit length of 3 keeps
  // the literal from ending at its zero.
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii", "res/photo.png", u"res/photo.png"},
      {"latin and CJK", "Fotos/Äpfel/照片.png", u"Fotos/Äpfel/照片.png"},
      {"outside the BMP", "fish \xF0\x9F\x90\xA0", u"fish \U0001F420"},
      {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jstring text = JniHelper::newStringUtf8(env, c.utf8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(jni_test::utf16Of(env, text), c.utf16);
    EXPECT_EQ(JniHelper::toUtf8(env, text), c.utf8);
    env->DeleteLocalRef(text);
  }
}

TEST_F(JniHelperTest, MalformedTextsAreReplacedNotFatal) {
  // The byte FF cannot occur in UTF-8. It turns into one replacement character, and the valid text
  // after it survives.
  jstring fromBadUtf8 = JniHelper::newStringUtf8(env, "\xFFok");
  ASSERT_NE(fromBadUtf8, nullptr);
  EXPECT_EQ(jni_test::utf16Of(env, fromBadUtf8), u"\uFFFDok");
  env->DeleteLocalRef(fromBadUtf8);

  // D800 is the first half of a surrogate pair; without its second half it has no UTF-8 form and
  // comes back as a question mark.
  jstring loneSurrogate = jni_test::newUtf16String(env, std::u16string(1, char16_t(0xD800)));
  EXPECT_EQ(JniHelper::toUtf8(env, loneSurrogate), "?");
  env->DeleteLocalRef(loneSurrogate);

  // A null string gives no value at all, which differs from the empty text.
  EXPECT_EQ(JniHelper::toUtf8(env, nullptr), std::nullopt);
}

TEST_F(JniHelperTest, MissingClassOrMethodSkipsTheCallWithOneErrorLine) {
  struct Case {
    const char* className;
    const char* method;
    const char* signature;
  };
  // In order: an unknown class, an unknown method, a known method with the wrong parameters, and a
  // known class that lacks the method.
  const Case cases[] = {
      {"com/lagoona/game/NoSuchHost", "share", "()V"},
      {kHostClass, "noSuchMethod", "()V"},
      {kHostClass, "share", "(I)V"},
      {kBareHostClass, "hasVideoAd", "()Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
    reef::clearErrorLines();
    // The last character of a signature without an object result is its return type, so V picks
    // the void call and Z the boolean one. A new case with another return type would need a branch
    // of its own.
    const bool voidCall = c.signature[std::string(c.signature).size() - 1] == 'V';
    if (voidCall) {
      EXPECT_FALSE(JniHelper::callStaticVoidMethod(c.className, c.method, c.signature));
    } else {
      EXPECT_EQ(JniHelper::callStaticBooleanMethod(c.className, c.method, c.signature), std::nullopt);
    }
    EXPECT_EQ(reef::errorLines().size(), 1u);
    EXPECT_FALSE(env->ExceptionCheck());
  }
  // The host does have a share method, so an empty record shows that the wrong signature did not
  // reach it.
  EXPECT_EQ(jni_test::takeHostCalls(), "");
}

TEST_F(JniHelperTest, JavaExceptionIsClearedLoggedAndGivesNone) {
  // This method exists but throws. The result is none rather than false, which leaves the choice
  // of a default to the caller.
  EXPECT_EQ(JniHelper::callStaticBooleanMethod(kBareHostClass, "checkCanSaveImg", "()Z"), std::nullopt);
  EXPECT_FALSE(env->ExceptionCheck());
  // Stops the test when there is no line, because the next check indexes the first one.
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_NE(reef::errorLines()[0].find("IllegalStateException: no storage"), std::string::npos)
      << reef::errorLines()[0];
}

TEST_F(JniHelperTest, NullStringResultIsAnEmptyText) {
  // The call itself succeeded, so a null result counts as an empty text, unlike a null string
  // passed to toUtf8.
  EXPECT_EQ(JniHelper::callStaticStringMethod(kBareHostClass, "getCaptureImgPath", "()Ljava/lang/String;"),
            std::optional<std::string>(""));
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(JniHelperTest, ArgumentsOfEveryKindReachJava) {
  EXPECT_TRUE(JniHelper::callStaticVoidMethod(kHostClass, "sendEmail", "(Ljava/lang/String;)V",
                                              {std::string("Fotos/Äpfel/照片.png")}));
  EXPECT_EQ(jni_test::staticStringField(kHostClass, "lastText"), u"Fotos/Äpfel/照片.png");
  // java.lang.String.valueOf(int) and (float) and (boolean) answer what they were given.
  EXPECT_EQ(
      JniHelper::callStaticStringMethod("java/lang/String", "valueOf", "(I)Ljava/lang/String;", {jint(-42)}),
      "-42");
  EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf", "(F)Ljava/lang/String;", {1.5f}),
            "1.5");
  EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf", "(Z)Ljava/lang/String;", {true}),
            "true");
}

TEST_F(JniHelperTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
  const int threadsBefore = threadsInMainGroup();
  bool called = false;
  bool attachedDuringCall = false;
  std::thread native([&] {
    // The record is Java state shared by the threads, so the main thread can read this call
    // afterwards.
    called = JniHelper::callStaticVoidMethod(kHostClass, "share", "()V");
    JNIEnv* threadEnv = nullptr;
    // GetEnv answers for the calling thread, so this has to run inside the lambda. It also shows
    // that the attachment outlasts the single call.
    attachedDuringCall =
        jni_test::javaVM()->GetEnv(reinterpret_cast<void**>(&threadEnv), JNI_VERSION_1_6) == JNI_OK;
  });
  // Joining first makes the two flags readable and ensures the thread has ended before the threads
  // are counted again.
  native.join();
  EXPECT_TRUE(called);
  EXPECT_TRUE(attachedDuringCall);
  EXPECT_EQ(jni_test::takeHostCalls(), "share");
  EXPECT_EQ(threadsInMainGroup(), threadsBefore) << "the thread is still attached";
}

TEST_F(JniHelperTest, WithoutAVmCallsAreSkipped) {
  JniHelper::setJavaVM(nullptr);
  EXPECT_EQ(JniHelper::getEnv(), nullptr);
  EXPECT_FALSE(JniHelper::callStaticVoidMethod(kHostClass, "share", "()V"));
  // The single line covers both steps above: asking for an environment and skipping the call.
  EXPECT_EQ(reef::errorLines().size(), 1u);
  JniHelper::setJavaVM(jni_test::javaVM());
  EXPECT_EQ(jni_test::takeHostCalls(), "");
}

}  // namespace
