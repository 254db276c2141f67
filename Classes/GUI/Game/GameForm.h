// The play form every room's form derives from (SpaForm, MakeupForm,
// DressForm, DressBoyForm, CameraForm): the room's menu bar, the table of its
// tools, the touches of the tool bar, the sub-menu of a tool's variants with
// their lock, video and gold badges, the customer's mission check and, at the
// end of the room, the result panel with the gold count (GameFormResult.cpp).
//
// A room form's constructor fills `itemTypeList` and `pageCount`; its init
// calls GameForm::init first, then loads its layout, stores the shared
// widgets below (toolBarPanel, subMenuPanel, subMenuList, pageDotPanel, ...),
// builds its tools into `itemTable` and hands every tool image
// onItemTouchListener:
//
//   ItemBase* tool = ItemFactory::instance()->Create(type, image, base);
//   itemTable[type] = tool;
//   image->setTag(type);
//   image->addTouchEventListener([this](reef::Ref* s, Widget::TouchEventType t) { onItemTouchListener(s, t);
//   }); addChild(tool);
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "GUI/Game/SubMenuList.h"
#include "base/Math.h"
#include "ui/Widget.h"

namespace reef {
class Event;
class Touch;
}  // namespace reef

namespace reef::ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
class TextAtlas;
}  // namespace reef::ui

class ItemBase;
class MenuControl;
class PersonLayer;

class GameForm : public Form {
 public:
  // The badge (lock or video icon) on a sub-menu entry.
  static constexpr int kBadgeTag = SubMenuList::kBadgeTag;
  static constexpr const char* kLockBadgeImage = SubMenuList::kLockBadgeImage;
  static constexpr const char* kVideoBadgeImage = SubMenuList::kVideoBadgeImage;
  static constexpr const char* kPageDotOn = "res/common/common_daojulan_xia_yeshu01.png";
  static constexpr const char* kPageDotOff = "res/common/common_daojulan_xia_yeshu02.png";
  static constexpr const char* kTemplateName = "Image_templete";
  // Result panel and gold count (GameFormResult.cpp).
  static constexpr int kResultPanelTag = 60000;
  static constexpr int kResultPanelOrder = 11;
  static constexpr int kCoinTagBase = 80000;
  static constexpr int kCoinOrder = 10;
  static constexpr int kFlashTag = 100;
  static constexpr int kFlashOrder = 100;
  static constexpr int kLuckyTag = 10;
  static constexpr int kLuckyOrder = 20;
  static constexpr int kPhotoFormOrder = 5;

  // Registers the five observers.
  explicit GameForm(WINDOW_ID id);
  // Removes the observers.
  ~GameForm() override;

  void onEnter() override;
  void onExit() override;
  // Key listener off, the menu bar at order 10 with its right page button
  // shown and its left one hidden.
  bool init() override;
  reef::Node* getPictureRender() override;
  void LeftBtnCallBackFunc() override;
  void RightBtnCallBackFunc() override;

  // A tool starts or stops being used.
  virtual void showTips();
  virtual void hideTips();
  // Fills the sub-menu list with the entries and shows the panel.
  virtual void RefreshSubMenu(const std::vector<int>& subMenuIds);
  // The room's consumable gauges (the spa room).
  virtual void refreshjindutiaoForItem();
  // The photo backdrop (the photo room).
  virtual void RefreshBackgroundImage(int subMenuId);
  // The page dots of pageDotPanel.
  virtual void refreshStarStatusFunc();
  virtual void setSubMenuStatus(bool visible);
  // The room's end: hides its widgets, then ShowJiesuanForm.
  virtual void TurnToJiesuanFormFuc();
  // The tool bar's swipes (listenForSwipes): by default nothing is claimed.
  virtual bool onTouchBeginListener(reef::Touch* touch, reef::Event* event);
  virtual void onTouchMoveListener(reef::Touch* touch, reef::Event* event);
  virtual void onTouchEndListener(reef::Touch* touch, reef::Event* event);

  // The touch handler of every tool image (tag: the tool type).
  void onItemTouchListener(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // The touch handler of every sub-menu entry (tag: the sub-menu id).
  void onSubMenuItemTouchListener(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Takes one unit of the tool's consumable; false when none is left.
  bool JudgeItemLoopUse(EGameItemType type);
  // True when the entry may be used now; else starts its unlock (a popup) and gives false.
  bool JudgeSubmenuItemBuy(int subMenuId);
  void resetSubmenuItemID() { pendingSubMenuItemId = -1; }
  void runRoleExpression(ERoleExpression expression);
  void stopRoleExpression();
  // The customer's wish against an entry applied to a tool: the wish counts
  // (true), or another variant of the wish's tool takes it off.
  bool checkMission(int subMenuId, int toolType);
  // About half of the choices get a praise voice (sounds 32-35).
  void SelectSubMenuRandomPlaySound();
  void rrefreshStarStatusFuncBoy();
  // The page dots, then the request bubble of the customer's mission.
  void refreshPaopaoStatus();
  // Re-evaluates the video badges of the current tool's sub-menu.
  void RefreshIcon();

  // Observers.
  void FinishWatchVideo(reef::Ref* object);
  void afterBuyItemSuccessFunc(reef::Ref* object);
  void onupdateIcon(reef::Ref* object);

  // Result panel and gold count; defined in GameFormResult.cpp.
  void turnToJiesuanForm(reef::Ref* object);
  void FinishWatchVideoBaoXiang(reef::Ref* object);
  void ShowJiesuanForm();
  void CountGoldforItemUse();
  void showReporterAction();
  void showLightAction();
  void hideReporterAction(float dt);
  void showGoldCreateAction();
  static void randomCreateGoldmove(float& dx, float& dy);
  void showGoldMoveupAction(float dt);
  void playGoldMoveupSound();
  void showGoldPlusAction(int coinIndex);
  void hideGoldPlusAction();
  void onCameraButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void cameraCallback();
  void onHouseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onChangeBgButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onToCameraButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void finshvideo(float dt);
  int getGoldEarned() const { return goldEarned; }

  MenuControl* getMenuControl() const { return menuControl; }
  ItemBase* getItem(int type) const;
  ItemBase* getCurrentItem() const { return currentItem; }
  int getPendingSubMenuItemId() const { return pendingSubMenuItemId; }
  int getCurrentPage() const { return currentPage; }
  int getPageCount() const { return pageCount; }
  reef::ui::Layout* getSubMenuPanel() const { return subMenuPanel; }
  reef::ui::ScrollView* getSubMenuList() const { return subMenuList; }
  const char* typeName() const override { return "GameForm"; }

 protected:
  // Adds a lock or video badge to a sub-menu entry.
  static void addBadge(reef::ui::Widget* entry, bool video);
  // Hides an entry's badge and empties it (the entry was unlocked).
  void clearBadge(int subMenuId);
  // The sub-menu list over subMenuList, for the badges as they stand now.
  SubMenuList subMenu() const;
  // The heroine, when registered.
  static PersonLayer* personForm();
  // Shows a popup of the unlock flow in the running scene; false without one.
  bool showUnlockPopup(Form* popup);
  // The buy-tip or video popup clears the pending entry when it fails.
  void setUnlockFailureCall(Form* popup);
  // The swipe handlers above, on a listener that lives as long as `owner`
  // and leaves every touch to the widgets under it too.
  void listenForSwipes(reef::Node* owner);

  int32_t pendingSubMenuItemId = -1;
  MenuControl* menuControl = nullptr;
  std::array<ItemBase*, kItemTypeCount> itemTable{};
  reef::ui::Layout* menuBgPanel = nullptr;
  reef::ui::Layout* toolBarPanel = nullptr;
  reef::ui::Layout* subMenuPanel = nullptr;
  reef::ui::ScrollView* subMenuList = nullptr;
  reef::ui::Layout* pageDotPanel = nullptr;
  std::vector<int32_t> itemTypeList;
  reef::ui::Layout* pageDotPanelBoy = nullptr;
  reef::ui::Layout* toolBarPanelBoy = nullptr;
  int32_t currentPage = 0;
  ItemBase* currentItem = nullptr;
  bool isDragging = false;
  bool refillSparkle = false;
  int32_t missionItemType = -1;
  bool touchLatch = true;
  int32_t pageCount = 0;
  // Result panel and gold count.
  bool resultButtonsEnabled = true;
  int32_t goldEarned = 0;
  reef::ui::Layout* countPanel = nullptr;
  reef::ui::TextAtlas* countLabel = nullptr;
  reef::ui::ImageView* reporterImage = nullptr;
  reef::Vec2 reporterHome;
  reef::ui::Button* cameraButton = nullptr;
};
