// The folding menu bar of the rooms and the house hub ("menu.csb"): open and
// close, home, music on/off, camera, to-dress and to-makeup, the play form's
// left and right page buttons, the gold counter and, while a rewarded video
// can be played in a room, the gift box.
//
// The gold counter follows notify::kGoldChanged: the profile's
// economy API saves every change of gold, the counter only shows it.
//
//   MenuControl* menu = MenuControl::create();  // autoreleased, or none
//   form->addChild(menu, form_order::kMenuBar);
//   menu->setLeftBtnVisible(false);             // the hub hides what it does not use
#pragma once

#include <memory>

#include "Entity/GameTypes.h"
#include "GUI/BaseControl.h"
#include "GUI/MessageBoxTypes.h"
#include "GUI/WindowId.h"
#include "anim/Polygon.h"
#include "base/Math.h"
#include "ui/Widget.h"

namespace reef {
class Event;
class EventListenerTouchOneByOne;
class SkeletonAnimation;
class SkeletonBounds;
class Touch;
}  // namespace reef

namespace reef::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
}  // namespace reef::ui

class MenuControl : public BaseControl {
 public:
  static constexpr const char* kLayoutFile = "menu.csb";
  static constexpr int kGiftBoxTag = 90000;
  static constexpr int kGiftBoxOrder = 10;
  static constexpr int kFlashTag = 100;
  static constexpr int kFlashOrder = 100;
  static constexpr int kPopupOrder = 10;
  static constexpr int kPhotoFormOrder = 5;
  static constexpr int kGoldShownMax = 99999;
  static constexpr float kBoxCheckInterval = 5.0f;
  static constexpr const char* kBoxSkeleton = "res/common/box.json";
  static constexpr const char* kBoxAtlas = "res/common/box.atlas";
  static constexpr const char* kBoxGlow = "res/common/effect_box_glow.plist";
  static constexpr const char* kBoxStars = "res/common/effect_box_star.plist";

  static MenuControl* create();
  // Observes "HIDEBAOXIANG" and the gold notification.
  MenuControl();
  ~MenuControl() override;
  bool init() override;

  // Shows `gold` (99999 and the plus sign from 100000 on). It stores nothing:
  // gold changes through the profile's economy API, which saves and notifies.
  void setGoldTotalSum(int gold);
  void setToDressBtnVisible(bool visible);
  void setToMakeupBtnVisible(bool visible);
  void setLeftBtnVisible(bool visible);
  void setRightBtnVisible(bool visible);
  void setCommonPanelVisible(bool visible);
  // Removes the gift box and looks for a video again every 5 s.
  void hiddenbox();
  void MenuOpen(float dt);
  void MenuClose(float duration);
  // Shows the gift box when a video can be played in a room.
  void updatebox(float dt);

  void onOpenButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onCloseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onHomeButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onMusicOffButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onMusicOnButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onCameraButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onToDressButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onToMakeupButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onLeftButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onRightButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Yes goes to the home screen.
  void onHomeBtnCallBack(MBCLICK_TYPE type, void* userData);
  void onCameraCallback();
  // A touch on the gift box opens its video popup; never swallows.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event);
  // "HIDEBAOXIANG": the gift video started.
  void HidBox(reef::Ref* object);

  // World position of the gold icon: where the result's coins fly.
  reef::Vec2 getGoldTarget() const;
  bool isEnabled() const { return m_bEnabled; }
  reef::ui::TextAtlas* getGoldLabel() const { return m_pGoldLabel; }
  reef::ui::ImageView* getPlusImage() const { return m_pPlusImage; }
  reef::SkeletonAnimation* getGiftBox() const { return m_pGiftBox; }
  reef::Node* getMenuRoot() const { return m_pMenuRoot; }
  const char* typeName() const override { return "MenuControl"; }

 private:
  void fadeButton(reef::ui::Button* button, bool in, bool enablesAfter);
  // The home, sound and camera buttons while the bar is open (the sound one that fits).
  void setFoldedButtonsShown(bool shown);
  void onGoldChanged(reef::Ref* object);
  // The current scene is the room scene.
  static bool inRoomScene();
  // To the dress or makeup room; the new form re-evaluates its badges.
  void switchRoom(EGameRoom room);

  reef::Vec2 m_goldTarget;
  reef::ui::Layout* m_pMenuPanel = nullptr;
  reef::ui::Button* m_pOpenButton = nullptr;
  reef::ui::Button* m_pCloseButton = nullptr;
  reef::ui::Button* m_pSoundOffButton = nullptr;
  reef::ui::Button* m_pSoundOnButton = nullptr;
  reef::ui::Button* m_pHomeButton = nullptr;
  reef::ui::Button* m_pMoreButton = nullptr;
  reef::ui::Button* m_pCameraButton = nullptr;
  reef::ui::Button* m_pToDressButton = nullptr;
  reef::ui::Button* m_pToMakeupButton = nullptr;
  reef::ui::Button* m_pLeftButton = nullptr;
  reef::ui::Button* m_pRightButton = nullptr;
  reef::ui::ImageView* m_pGoldPanel = nullptr;
  reef::ui::TextAtlas* m_pGoldLabel = nullptr;
  reef::ui::ImageView* m_pPlusImage = nullptr;
  reef::Node* m_pGoldIcon = nullptr;
  bool m_bEnabled = true;
  reef::ui::Widget* m_pBoxAnchor = nullptr;
  reef::ui::Widget* m_pBoxAnchorCamera = nullptr;
  reef::SkeletonAnimation* m_pGiftBox = nullptr;
  std::unique_ptr<reef::SkeletonBounds> m_pBoxBounds;
  const reef::Polygon* m_pBoxPolygon = nullptr;
  reef::Node* m_pMenuRoot = nullptr;
  reef::ui::Layout* m_pBoxPanel = nullptr;
  reef::Vec2 m_boxPosCamera;
  reef::EventListenerTouchOneByOne* m_pBoxListener = nullptr;
};
