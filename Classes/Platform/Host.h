// The host platform behind SupSDK: one call per method of the host activity,
// named as the host names them.
//
// A host lacks a method by not overriding it: its void calls do nothing and
// its queries answer none, which SupSDK turns into the documented defaults.
// SupSDK calls a host on the main thread only; a host reports the end of a
// rewarded video through SupSDK::watchVideoComplete, from any thread.
#pragma once

#include <optional>
#include <string>

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  virtual void share() {}
  virtual void comment() {}
  virtual void showParentsMail() {}
  // The host's exit dialog; the host quits when the player confirms.
  virtual void ExitGame() {}

  virtual std::optional<bool> checkCanSaveImg() { return std::nullopt; }
  // The full path, UTF-8, where the next picture is to be written; empty when
  // the host gives none.
  virtual std::optional<std::string> getCaptureImgPath() { return std::nullopt; }
  // The picture at `path` was written: the host shows it in the gallery.
  virtual void flushCameraEnviroment(const std::string& path) {}
  virtual void sendEmail(const std::string& path) {}

  virtual void showBannerAD() {}
  virtual void hideBannerAD() {}
  virtual void showInterstitialAd() {}
  virtual void hideNativeAd() {}

  virtual std::optional<bool> hasVideoAd() { return std::nullopt; }
  // Starts a rewarded video; its result comes back later through
  // SupSDK::watchVideoComplete with the same kind.
  virtual void playVideo(const std::string& kind) {}
};
