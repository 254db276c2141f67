// The shared part of the spa and makeup rooms' play forms: a layout whose
// tool bar ("Panel_daojulan") holds the room's tools on pages of 640 design
// units side by side, one tool picture "Image_<n>" and its base
// "Image_di_<n>" per tool type of itemTypeList, the page dots of
// "Panel_star" and the sub-menu panel. The bar slides one page per turn;
// a fast swipe on the bar turns a page as the menu bar's buttons do.
//
// Pages run 0 … pageCount - 1; right on the last one shows the well-done
// popup, and page pageCount means the room is over (paging stops).
//
//   SpaForm::SpaForm() : ToolBarForm(WINDOW_SPA, {0, 1, ..., 19}, 8) {}
//   bool SpaForm::init() { return initRoom("spa.csb") && setUpMore(); }
#pragma once

#include <vector>

#include "GUI/Game/GameForm.h"

class ToolBarForm : public GameForm {
 public:
  // A page is this wide in design units; the bar slides by it in kPageSlideDuration.
  static constexpr float kPageWidth = 640.0f;
  static constexpr float kPageSlideDuration = 0.3f;
  // Horizontal movement between two move events that turns a page.
  static constexpr float kSwipeThreshold = 50.0f;

  // The swipe handlers: a touch that begins on the tool bar's strip arms the
  // latch; one move of more than kSwipeThreshold turns one page.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event) override;
  void onTouchMoveListener(reef::Touch* touch, reef::Event* event) override;

  // Right: the next page, or the well-done popup on the last one. Left: the
  // previous page (on page 0 only the page sound and the bubble). Both do
  // nothing once the room is over.
  void RightBtnCallBackFunc() override;
  void LeftBtnCallBackFunc() override;

  reef::ui::Layout* getToolBarPanel() const { return toolBarPanel; }
  const std::vector<int32_t>& getItemTypeList() const { return itemTypeList; }
  const char* typeName() const override { return "ToolBarForm"; }

 protected:
  ToolBarForm(WINDOW_ID id, std::vector<int32_t> types, int pages);

  // GameForm's init, then loadRoom, then the interstitial and banner ads.
  bool initRoom(const char* layoutFile);
  // Loads the layout and fills the shared fields: the menu background, the
  // tool bar with its tools, the page dots, the sub-menu panel and the swipe
  // listener. False (logged) when the layout cannot be loaded.
  bool loadRoom(const char* layoutFile);
  // A page turn from `fromPage` to currentPage, before the bar slides.
  virtual void onPageEntered(int fromPage) { (void)fromPage; }
  // After every turn (or well-done step), between the page sound and the
  // page dots and request bubble.
  virtual void onPageTurned() {}
  // The end of the room: the final page, the layout and page buttons hidden.
  void closeToolBar();
  // Slides the tool bar from `fromPage` to currentPage in kPageSlideDuration;
  // only the tools of the pages on the screen are drawn.
  void slideToCurrentPage(int fromPage);
  void showToolsOfPages(int first, int last);
  // The tool bar's x for page 0: the first page centred in the window.
  float toolBarHomeX() const;
  // The well-done popup in the running scene (none while one is up).
  void showWellDonePopup();
  // A named child of the tool bar, logged when missing.
  reef::Node* toolBarChild(const char* name) const;

 private:
  void turnToPage(int page);
  // The page sound, onPageTurned, the page dots and the request bubble.
  void afterPageTurn();
  void createTools();
  void setUpPageDots();
  void setUpSubMenu();
  // The shelf the bar sits on, in world space: swipes begin there.
  bool onToolBarStrip(reef::Vec2 worldPoint) const;

  const char* layoutFile_ = "";
  bool wellDoneMissingLogged_ = false;
};
