// Tells, in pictures, why a room or a house is still locked: the makeup or
// dress room opens after the spa (modes 0, 1), the photo room after the
// makeup or dress room (2), the free house after the first photo (3). OK
// closes it, and so does the back key (through the hub's back-key rule: the
// tip itself has no key listener).
#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

class UnlockTipForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "unlockTip.csb";
  enum Mode { kMakeup = 0, kDress = 1, kCamera = 2, kFreeHouse = 3 };
  static constexpr float kClosedScale = 0.2f;

  explicit UnlockTipForm(int mode);
  ~UnlockTipForm() override;
  bool init() override;

  void onOKButtonClicked(reef::ui::Widget* button);
  // Shrinks the card away and goes; once only.
  void close();
  bool isClosing() const override { return m_closing; }

  int getMode() const { return m_mode; }
  // The card's panel that the mode shows.
  static const char* panelName(int mode);
  const char* typeName() const override { return "UnlockTipForm"; }

 private:
  reef::Node* m_pFrameImage = nullptr;
  reef::Node* m_pBlocker = nullptr;
  int m_mode = 0;
  bool m_closing = false;
};
