// The girl's dress room (WINDOW_DRESS, room 2): five tools (earrings,
// accessories, dresses, tails, crowns) on a circular carousel at the bottom
// of the screen. The middle tool is the current one, its neighbours shrink
// towards the sides; a tap on a tool or a horizontal swipe turns the
// carousel and opens the new tool's sub-menu. With the earrings in the middle
// the heroine is framed close up, with any other tool full length. The menu
// bar's right button ends the room with the well-done popup; its result earns
// the photo room.
//
// Slots, left to right (x in the tool bar, 640 points wide):
//   x      64   192   320   448   576
//   scale  0.8  1.0   1.5   1.0   0.8
// Tool i of itemTypeList stands in the middle when currentPage is i, tool
// i - 1 left of it, i + 1 right of it, and so on around the circle.
#pragma once

#include "GUI/Game/DressRoomForm.h"
#include "base/Math.h"

class DressForm : public DressRoomForm {
 public:
  static constexpr float kSlotX[kToolCount] = {64, 192, 320, 448, 576};
  static constexpr float kSlotScale[kToolCount] = {0.8f, 1.0f, 1.5f, 1.0f, 0.8f};
  static constexpr int kMiddleSlot = 2;
  // A turn moves every tool one slot (128 points) in this time.
  static constexpr float kTurnSeconds = 0.1f;
  static constexpr float kSlotStep = 128;
  // A finger that moves this far sideways turns the carousel.
  static constexpr float kSwipeDistance = 50;
  // The page after the room's completion: no tool.
  static constexpr int kNoToolPage = 6;
  static constexpr int kTurnActionTag = 0x7475726e;  // "turn"

  // The heroine's request bubble, in her lower panel's space.
  static const reef::Vec2 kCloseUpBubblePos;
  static constexpr float kCloseUpBubbleScale = 2.0f;
  static const reef::Vec2 kFullLengthBubblePos;
  static constexpr float kFullLengthBubbleScale = 3.0f;

  DressForm();

  bool init() override;
  // The well-done popup, over the room.
  void RightBtnCallBackFunc() override;
  // In the dress room: the tools go, the photo room is earned (in memory;
  // the hub saves it) and the result panel shows her close up, so that the
  // ribbon and the counter at the top leave her face free.
  void TurnToJiesuanFormFuc() override;

  // Every tool image: a tap makes it current, a swipe over it turns.
  void onItemTouchListener(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Swipes that start beside the tools.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event) override;
  void onTouchMoveListener(reef::Touch* touch, reef::Event* event) override;

  // Tool `index` of itemTypeList goes to the middle at once.
  void clickBtnPanelFunc(int index);
  // One tool along: left brings the right neighbour to the middle.
  void ScrollToLeftFunc();
  void ScrollToRightFunc();
  void refreshLeftPanelFunc(int index);
  void refreshRightPanelFunc(int index);
  // Frames the heroine for the current tool and hands the tool over.
  void refreshpersonPosFunc();

 private:
  // After a tap or a turn: the sound, the framing, the bubble, the guard.
  void afterToolChange();
  // A finger `distance` points sideways from where it started turns the
  // carousel one tool (true) once it passes kSwipeDistance.
  bool turnBySwipe(float distance);
  // The heroine and her request bubble, close up or full length.
  void frameHeroine(bool closeUp);
  // Image of tool (index + offset) around the circle.
  reef::ui::ImageView* toolAround(int index, int offset) const;
  // Moves an image to slot `slot` in a turn, scaling to `scale`.
  void slide(reef::ui::ImageView* image, float x, float scale);
};
