// The boy's dress room (WINDOW_DRESS_BOY, room 4): capes, tops, trousers and
// shoes stay in place on the tool bar and are chosen by a tap; the fifth
// tool, the locked wardrobe, takes no touches. The camera button leads
// straight to the photo room; the room has no page buttons, no menu and no
// result panel.
#pragma once

#include "GUI/Game/DressRoomForm.h"

class DressBoyForm : public DressRoomForm {
 public:
  // Tools that take touches: every one but the last.
  static constexpr int kTouchableTools = kToolCount - 1;

  DressBoyForm();

  bool init() override;

  // A tap makes the tool current; moves do nothing.
  void onItemTouchListener(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void clickBtnPanelFunc(int index);
  // The photo room, when the room scene runs.
  void onButtonToCamear(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
};
