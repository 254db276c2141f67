// What the girl's and the boy's dress rooms (DressForm, DressBoyForm) share:
// a layout whose tool bar "Panel_daojulan" holds one image per tool
// ("Image_1" to "Image_5"), the page dots "Panel_star" (a nested layout with
// its own "Image_1" to "Image_5"), the sub-menu "Panel_submenu_bg" with its
// "ScrollView_submenu" and template, the hand-over of the current tool, and
// the 0.5 s guard after every tool change so that one change runs at a time.
//
// Every dress tool is an ItemReplace: it is never dragged; a choice in its
// sub-menu dresses the heroine (or the boy).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "GUI/Game/GameForm.h"
#include "base/Math.h"

namespace reef::ui {
class ImageView;
class Layout;
}  // namespace reef::ui

class DressRoomForm : public GameForm {
 public:
  static constexpr int kToolCount = 5;
  // The tool in the middle of the bar when the room opens.
  static constexpr int kFirstPage = 2;
  // Touches are off this long after every tap or turn.
  static constexpr float kTouchGuardSeconds = 0.5f;
  static constexpr int kTouchGuardActionTag = 0x64726573;  // "dres"
  // Drawing-order change of the current tool and of the one it replaces.
  static constexpr int kCurrentToolOrder = 10;

  // Touches on the tools count again.
  void enableTouchevent() { touchEnabled = true; }
  bool isTouchEnabled() const { return touchEnabled; }
  // The tool bar's image of itemTypeList[index], or none.
  reef::ui::ImageView* getToolImage(int index) const;
  reef::Node* getRoomLayout() const { return layoutRoot; }
  const std::vector<int32_t>& getItemTypeList() const { return itemTypeList; }

 protected:
  DressRoomForm(WINDOW_ID id, std::vector<int32_t> toolTypes);

  // Loads `file` as layoutRoot, a child of the form; false (the loader logs
  // why) without it.
  bool loadLayout(const char* file);
  // "Panel_daojulan" centred across the window, its height scaled.
  reef::ui::Layout* placeToolBar() const;
  // "Panel_star" at its scaled position.
  reef::ui::Layout* placePageDots() const;
  // Makes the tool of every image of the bar (tag = tool type) and tags the
  // page dots 0-4; the first `touchableCount` images get `handler`.
  void buildTools(reef::ui::Layout* toolBar, reef::ui::Layout* dots, int touchableCount,
                  const reef::ui::Widget::TouchCallback& handler);
  // "Panel_submenu_bg" (scaled, hidden), its list and hidden template.
  void findSubMenu();
  // itemTypeList[currentPage] becomes the current tool: drawn above the
  // others, its sub-menu rebuilt when it has one.
  void handOverCurrentTool();
  // touchEnabled again after kTouchGuardSeconds.
  void guardTouches();
  // Position of `type` among the first `count` tool types, else `count`.
  int indexOfTool(int type, int count) const;

  reef::Node* layoutRoot = nullptr;
  reef::Vec2 touchStartPos;
  reef::Vec2 lastSlotPos;
  reef::Vec2 firstSlotPos;
  bool touchEnabled = true;
  std::array<reef::ui::ImageView*, kToolCount> toolImages{};

 private:
  const char* layoutFile_ = "";
};
