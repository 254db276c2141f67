// The photo room's play form: the dressed heroine (and, unless sent away,
// the boy) in a studio before a backdrop chosen from the sub-menu, with
// effects, the boy's buttons and the way to his dress room. The camera button
// switches to the viewfinder, whose focus ring zooms the heroine, the boy and
// the backdrop together as its scale is scrolled; the shutter flashes and
// hands the scene to the magazine cover. The first photo earns the second
// house.
#pragma once

#include "GUI/Game/GameForm.h"
#include "base/Math.h"
#include "ui/ScrollView.h"

namespace reef::ui {
class Button;
class ImageView;
class Layout;
}  // namespace reef::ui

class BgForm;

// Where the photo room puts the heroine while the boy is away, and how big.
inline const reef::Vec2 ONCE_ROLE_CAMER_VECDRESSPOSFAR(320, 670);
constexpr float ONCE_ROLE_CAMER_SCALE_DRESSFAR = 0.25f;

class CameraForm : public GameForm {
 public:
  static constexpr const char* kLayoutFile = "camera.csb";
  static constexpr int kBackdropTool = ITEM_TYPE_TOOL_43;
  static constexpr int kEffectTool = ITEM_TYPE_REPLACE_48;
  static constexpr int kFirstBackdrop = 164;
  static constexpr int kLastBackdrop = 167;
  // The house the first photo earns.
  static constexpr int kPhotoHouse = 175;
  // The pointer over the focus scale: the scale's y at no zoom and the
  // distance to full zoom, in the scale's own points.
  static constexpr float kScaleBottom = 54;
  static constexpr float kScaleRange = 145;
  static constexpr float kStopCheckInterval = 0.2f;
  static constexpr const char* kStopCheckKey = "judgeScrollStop";
  static constexpr float kFlashFade = 0.3f;
  static constexpr float kFlashRest = 0.1f;
  static constexpr float kBackToStudioDelay = 0.2f;

  CameraForm();
  ~CameraForm() override;

  void onEnter() override;
  bool init() override;
  // The photo room's picture is taken by the magazine cover from the scene.
  reef::Node* getPictureRender() override { return nullptr; }
  void LeftBtnCallBackFunc() override {}
  void RightBtnCallBackFunc() override {}
  void showTips() override {}
  void hideTips() override {}
  // The backdrops 164-167: the studio and the photo backdrop of the entry.
  void RefreshBackgroundImage(int subMenuId) override;

  void onDanfanButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onHouseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onPaizhaoButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onReturnButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onButtonBoyDressClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onButtonBoyKaiClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onButtonBoyGuanClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onButtonBoybeiClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onButtonBoyteClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onScrollJiaojuEvent(reef::Ref* sender, reef::ui::ScrollView::EventType type);
  void judgeScrollStop(float dt);
  void PaizhaoCallback();
  void initPersonPos(float dt);

  // The zoom the focus scale stands at: 0 at its bottom, 1 at its top.
  float zoomFactor() const;

  bool isShootingNow() const { return isShooting; }
  bool isLensSoundPlaying() const { return isLensSoundOn; }
  bool isShutterReady() const { return shutterReady; }
  bool isBoyShownNow() const { return isBoyShown; }
  reef::ui::ScrollView* getFocusScroll() const { return focusScroll; }
  reef::ui::ImageView* getFocusHintHand() const { return focusHintHand; }
  const char* typeName() const override { return "CameraForm"; }

 private:
  // Where the fixed pointer stands on the scrolling scale, in the scale's points.
  reef::Vec2 pointerOnScale() const;
  void ChangeCameraBg(bool studio);
  void ModifyPersonPosition(reef::Vec2 position, float scale);
  void ModifyPersonBoyPosition(reef::Vec2 position, float scale);
  // The heroine glides there, as when the boy comes or goes.
  void movePerson(reef::Vec2 position, float scale);
  void showBoy(bool shown);
  void backToStudio();
  // Saves the first photo's reward: the second house, then "XIANSHIlucky".
  void rewardFirstPhoto();
  BgForm* bgForm() const;
  reef::ui::Button* button(reef::Node* root, const char* name,
                           void (CameraForm::*handler)(reef::Ref*, reef::ui::Widget::TouchEventType));
  reef::Node* makeHiddenTool(int type);

  reef::ui::Layout* studioPanel = nullptr;
  reef::ui::ImageView* filmLabel = nullptr;
  reef::ui::Layout* shootPanel = nullptr;
  reef::ui::ImageView* focusRing = nullptr;
  reef::ui::ImageView* focusHintHand = nullptr;
  reef::ui::ScrollView* focusScroll = nullptr;
  reef::ui::ImageView* focusPointer = nullptr;
  reef::ui::ImageView* focusScale = nullptr;
  bool isShooting = true;
  bool isLensSoundOn = false;
  reef::Vec2 pointerPos;
  reef::Vec2 lastPointerPos;
  bool shutterReady = true;
  reef::ui::Layout* boyPanel = nullptr;
  reef::ui::Button* boyDressButton = nullptr;
  reef::ui::Button* boyShowButton = nullptr;
  reef::ui::Button* boyHideButton = nullptr;
  reef::Vec2 boyDressButtonHome;
  Form* heroineLayer = nullptr;
  Form* boyLayer = nullptr;
  bool isBoyShown = true;
};
