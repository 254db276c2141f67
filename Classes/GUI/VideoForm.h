// The video popup: offers a rewarded video to unlock a sub-menu entry
// (mode 0) or to open a gift chest (mode 3), or asks the player to rate the
// app (any other mode). A button closes the popup at once; the reward comes
// later, when the host bridge reports the video watched.
//
//   if (auto* popup = static_cast<VideoForm*>(UIFactory::instance()->showVideoForm(0, id))) {
//     popup->setFailureCall([this] { pendingSubMenuItemId = -1; });
//     scene->addChild(popup, formOrder(WINDOW_VIDEO));
//   }
#pragma once

#include <functional>

#include "GUI/Form.h"
#include "ui/Widget.h"

class VideoForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "video.csb";
  static constexpr int kModeUnlock = 0;
  static constexpr int kModeRate = 1;
  static constexpr int kModeGift = 3;

  VideoForm(int mode, int parameter);
  bool init() override;

  // Runs when the popup closes without a video: replaces an earlier one.
  void setFailureCall(std::function<void()> callback) { m_failureCall = std::move(callback); }

  void onCloseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onVideoButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onGiftVideoButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onRateButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);

  int getMode() const { return m_mode; }
  int getParameter() const { return m_parameter; }
  const char* typeName() const override { return "VideoForm"; }

 private:
  using Handler = void (VideoForm::*)(reef::Ref*, reef::ui::Widget::TouchEventType);
  // The panel's "Button_video" or "Button_rate" gets `handler` and a pulse.
  void offerButton(reef::Node* panel, const char* name, Handler handler);
  // True once: the first button to act closes the popup; a second tap in the
  // same frame does nothing.
  bool beginClosing();
  void runFailureCall();
  void close();

  int m_mode;
  int m_parameter;
  std::function<void()> m_failureCall;
  reef::ui::Widget* m_pImageBg = nullptr;
  bool m_bClosing = false;
};
