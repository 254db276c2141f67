// The Android host: every call is a static method of the host activity,
// looked up by name and JNI signature at each call through the engine's JNI
// helper (a missing method is skipped). Also declares the two native methods
// the host activity calls back; their names follow the JNI rule for the host
// class (Platform/HostClass.h).
#pragma once

#include <jni.h>

#include <string>

#include "Platform/Host.h"
#include "Platform/HostClass.h"

class JniHost : public Host {
 public:
  // Gives the engine the VM and makes a JNI host the bridge's host.
  static void install(JavaVM* vm);

  explicit JniHost(std::string className = LAGOONA_HOST_CLASS);

  const std::string& className() const { return m_className; }

  void share() override;
  void comment() override;
  void showParentsMail() override;
  void ExitGame() override;
  std::optional<bool> checkCanSaveImg() override;
  std::optional<std::string> getCaptureImgPath() override;
  void flushCameraEnviroment(const std::string& path) override;
  void sendEmail(const std::string& path) override;
  void showBannerAD() override;
  void hideBannerAD() override;
  void showInterstitialAd() override;
  void hideNativeAd() override;
  std::optional<bool> hasVideoAd() override;
  void playVideo(const std::string& kind) override;

 private:
  void callVoid(const char* method);
  void callWithText(const char* method, const std::string& text);

  std::string m_className;
};

extern "C" {
// `static native void watchVideoComplete(int result, String kind)`: called on
// a host thread; the result reaches the game on the next frame.
JNIEXPORT void JNICALL LAGOONA_HOST_NATIVE(watchVideoComplete)(JNIEnv* env, jclass hostClass, jint result,
                                                               jstring kind);
// `static native int[] getContentDesignSize()`: the design width and height
// as the bit patterns of their float values.
JNIEXPORT jintArray JNICALL LAGOONA_HOST_NATIVE(getContentDesignSize)(JNIEnv* env, jclass hostClass);
}
