/*
 * Carries the bridge's calls over JNI to static Java methods and brings the Java side's calls back
 * in. Outgoing calls go from SupSDK through the overrides here to JniHelper, most of them by way
 * of callVoid or callWithText. Incoming ones enter through the two exported functions at the end,
 * which hold no state of their own.
 */
#include "Platform/JniHost.h"

#include <bit>
#include <memory>

#include "Platform/SupSDK.h"
#include "platform/JniHelper.h"
#include "scene/Director.h"

using reef::JniHelper;

void JniHost::install(JavaVM* vm) {
  // The VM goes in first, so that the engine's helper has it before the bridge can make a call on
  // the new host.
  JniHelper::setJavaVM(vm);
  SupSDK::instance()->setHost(std::make_unique<JniHost>());
}

JniHost::JniHost(std::string className) : m_className(std::move(className)) {}

void JniHost::callVoid(const char* method) { JniHelper::callStaticVoidMethod(m_className, method, "()V"); }

// The signature stands for one String argument and no result. Name and signature are matched at
// run time, so a change on the Java side must be repeated here by hand; the compiler will not
// notice a mismatch.
void JniHost::callWithText(const char* method, const std::string& text) {
  JniHelper::callStaticVoidMethod(m_className, method, "(Ljava/lang/String;)V", {text});
}

void JniHost::share() { callVoid("share"); }
void JniHost::comment() { callVoid("comment"); }
void JniHost::showParentsMail() { callVoid("showParentsMail"); }
void JniHost::ExitGame() { callVoid("ExitGame"); }

std::optional<bool> JniHost::checkCanSaveImg() {
  return JniHelper::callStaticBooleanMethod(m_className, "checkCanSaveImg", "()Z");
}

std::optional<std::string> JniHost::getCaptureImgPath() {
  return JniHelper::callStaticStringMethod(m_className, "getCaptureImgPath", "()Ljava/lang/String;");
}

void JniHost::flushCameraEnviroment(const std::string& path) { callWithText("flushCameraEnviroment", path); }
void JniHost::sendEmail(const std::string& path) { callWithText("sendEmail", path); }
void JniHost::showBannerAD() { callVoid("showBannerAD"); }
void JniHost::hideBannerAD() { callVoid("hideBannerAD"); }
void JniHost::showInterstitialAd() { callVoid("showInterstitialAd"); }
void JniHost::hideNativeAd() { callVoid("hideNativeAd"); }

std::optional<bool> JniHost::hasVideoAd() {
  return JniHelper::callStaticBooleanMethod(m_className, "hasVideoAd", "()Z");
}

void JniHost::playVideo(const std::string& kind) { callWithText("playVideo", kind); }

extern "C" {

// A kind that cannot be converted becomes empty. With result 0 an empty kind matches no known
// video, so SupSDK logs it and grants nothing.
JNIEXPORT void JNICALL LAGOONA_HOST_NATIVE(watchVideoComplete)(JNIEnv* env, jclass, jint result,
                                                               jstring kind) {
  // The kind becomes UTF-8 at once: the Java string is not ours beyond this call.
  SupSDK::watchVideoComplete(result, JniHelper::toUtf8(env, kind).value_or(std::string()));
}

JNIEXPORT jintArray JNICALL LAGOONA_HOST_NATIVE(getContentDesignSize)(JNIEnv* env, jclass) {
  // The design size is fixed at launch, so reading it from the host's thread is safe.
  const reef::Size design = reef::Director::instance().getWinSize();
  // Java gets raw float bits in an int array, not rounded numbers: 1.0f travels as 1065353216, and
  // Float.intBitsToFloat turns it back.
  return JniHelper::newIntArray(env, {std::bit_cast<jint>(design.width), std::bit_cast<jint>(design.height)});
}
}
