// The well-done popup at the end of a room: confetti and a glow round the
// finished look, and three buttons: go on to the room's result (posts
// "ENotify_Jiesuan_Form" at once), start the room again, or close the popup
// and keep playing. The room play forms add it to the room scene at
// formOrder(WINDOW_WELLDONE).
#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

class WellDoneForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "nativeAd.csb";
  static constexpr const char* kGlowFile = "res/common/welldone.csb";
  static constexpr const char* kGlowImage = "res/common/common_advertis_button_guang.png";
  static constexpr const char* kConfettiFile = "res/common/effect_welldone_sahua.plist";
  static constexpr float kCloseSeconds = 0.5f;

  WellDoneForm();
  ~WellDoneForm() override;
  bool init() override;

  void onReturnBtnClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onNextBtnClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onCloseBtnClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);

  const char* typeName() const override { return "WellDoneForm"; }
  bool isClosing() const override { return m_bClosing; }

 private:
  void addGlow();
  // Touch-down feedback; true on the touch-ended that acts, once per popup.
  bool pressed(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Hides the blocker, plays the closing sound and shrinks the popup to
  // `scale`, then removes it and runs `then`.
  void shrinkAway(float scale, std::function<void()> then);
  // The room scene starts the room again.
  static void restartRoom();

  reef::ui::Widget* m_pGeceng = nullptr;
  reef::ui::Widget* m_pImageBg = nullptr;
  bool m_bClosing = false;
};
