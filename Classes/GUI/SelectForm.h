// The house hub: the heroine's house with its four room doors, the form of
// the hub scene. It plays the progression earned in the rooms (the curtains
// of newly unlocked rooms open 1.0 s after the opening and the unlock is
// saved then; the first photo gives the second house), leads through an
// open door into the room scene by way of the loading screen, tells why a
// locked door is locked, opens the house shop and redraws the house when
// the shop changes it.
//
// The customers at the doors, the gift box and the lucky-draw prizes belong
// to this form too (SelectFormMission.cpp); they join the opening where the
// hub's init lets them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "GUI/HouseDoors.h"
#include "ui/Widget.h"

namespace reef {
class Event;
class EventListenerTouchOneByOne;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonBounds;
class Sprite;
class Touch;
class Polygon;
}  // namespace reef

namespace reef::ui {
class ActionTimeline;
class Button;
class ImageView;
class Text;
class TextAtlas;
}  // namespace reef::ui

class MenuControl;

class SelectForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "house.csb";
  static constexpr const char* kHouseBuySparkle = "res/house/effect_maifang01.plist";
  static constexpr const char* kStarBurst = "res/house/effect_huanfangjian_star.plist";
  static constexpr const char* kChangeHouseTip = "res/house/Ani_changehouseTip.csb";
  static constexpr int kStarBurstTag = 50000;
  static constexpr int kEffectOrder = 10;
  static constexpr int kMenuBarOrder = 10;
  static constexpr float kTurnDelay = 0.5f;
  static constexpr float kUnlockDelay = 1.0f;
  static constexpr float kNewHouseDelay = 0.5f;
  static constexpr float kFadeTime = 0.2f;
  static constexpr int kRatingVisit = 10;
  static constexpr int kRatingPromptMode = 1;  // the video popup's rating prompt

  // Observes the shop's house change.
  SelectForm();
  ~SelectForm() override;
  // Builds the hub; false only when the form base fails.
  bool init() override;
  // A window-sized picture of the hub without its house button, for the
  // photo form.
  reef::Node* getPictureRender() override;

  void onSpaButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onMakeupButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onDressButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onCameraButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onHouseSelectButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // "ENotify_Refreshbuilding": the house fades to the current one, with a star burst.
  void RefreshBuilding(reef::Ref* object);

  void turnToGameScene(float dt);
  void unLockMakeupAndDressRoom(float dt);
  void unLockCameraRoom(float dt);
  void showNewHouse(float dt);
  // After the first photo, until the hub has shown its house once.
  bool newHouseToShow();

  // A door is locked while its room's saved unlock is false (read anew each time).
  static bool isRoomLocked(int room);
  // Every face of the doors (open, chosen, locked), for preloading.
  static std::vector<std::string> doorPictures();

  // By EGameRoom; none for a room without a door in the hub.
  reef::ui::ImageView* getDoor(int room) const;
  reef::SkeletonAnimation* getCurtain(int room) const;
  reef::Node* getRoomMarker(int room) const;
  reef::ui::ImageView* getRoomImage() const { return m_pRoomImage; }
  reef::ui::Button* getHouseButton() const { return m_pHouseButton; }
  reef::Node* getHousePanel() const { return m_pHousePanel; }
  reef::Node* getTipNode() const { return m_pTipNode; }
  MenuControl* getMenuBar() const { return m_pMenuBar; }
  bool isRoomChosen() const { return m_bRoomChosen; }
  const char* typeName() const override { return "SelectForm"; }

  // Missions, the gift box and the lucky-draw prizes (SelectFormMission.cpp).
  static constexpr int kGiftBoxTag = 90000;
  static constexpr int kGiftBoxOrder = 10;
  static constexpr int kGoldCounterTag = 90000;
  static constexpr int kPrizeMaskTag = 333;
  static constexpr float kGiftCheckInterval = 5.0f;
  void onMissionLayoutClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // The gift box's touch-began handler; never swallows.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event);
  void onHidebaoxiang(reef::Ref* object);
  void FinishWatchVideoBaoXiang(reef::Ref* object);
  void showdaojuluky(reef::Ref* object);
  void ShowJiesuanLucky(reef::Ref* object);
  void DropGiftTimer(float dt);
  void HideMissionDialogAndPlayAni(float dt);
  void updatefinish(float dt);
  void showdaojuupdat(float dt);
  void showGoldluckyAction(float dt);
  reef::SkeletonAnimation* getGiftBox() const { return m_pGiftBox; }
  reef::ui::ImageView* getCustomerImage() const { return m_pCustomerImage; }
  reef::ui::Widget* getMissionLayer() const { return m_pMissionLayer; }
  const std::vector<reef::Node*>& getPrizeCoins() const { return m_coins; }
  reef::ui::TextAtlas* getPrizeCountLabel() const { return m_pCountLabel; }

 private:
  void layOutHouse();
  void setUpHouseButton();
  // Step 3 of the opening: locked doors get their curtains; earned unlocks
  // open them a second later.
  void unLockRoomFunc();
  // Opens every door that `lockKey` keeps shut and saves the unlock.
  void unlockRoomsOf(const char* lockKey);
  void onDoorTouched(int room, reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void showChangeHouseTip();
  void RefreshBuildingCallback();
  void HouseChangeAction();
  void showHousePicture();
  void addMenuBar();
  void askForRating();
  void addEffect(const char* file, reef::Vec2 position, reef::Node* parent, int order, int tag = -1);

  reef::ui::ImageView* m_pRoomImage = nullptr;
  reef::ui::TextAtlas* m_pLevelLabel = nullptr;
  reef::Node* m_pHousePanel = nullptr;
  HouseDoors m_doors;
  reef::ui::ImageView* m_pBaseImage = nullptr;
  reef::ui::Button* m_pHouseButton = nullptr;
  reef::ui::ImageView* m_pDevImage = nullptr;
  reef::ParticleSystem* m_pHouseBuyParticle = nullptr;
  reef::ui::ActionTimeline* m_pTipTimeline = nullptr;
  reef::Node* m_pTipNode = nullptr;
  reef::ui::ImageView* m_pBoothImage = nullptr;
  reef::ui::ImageView* m_pBoothLock = nullptr;
  std::vector<reef::Node*> m_roomMarkers;
  MenuControl* m_pMenuBar = nullptr;
  bool m_bRoomChosen = false;

  // Missions, the gift box and the lucky-draw prizes (SelectFormMission.cpp).
  void observeMissionNotifications();
  void initMissionDialog();
  void AssignmentSystem();
  void randomAllData(int& room, int& customer, int& item);
  void showMissionDialog();
  void makeGiftTouchable();
  void addPrizeMask();
  void Removeshowdaojuluky();
  void showGoldCreateluckyAction();
  static void randomGoldmove(float& dx, float& dy);
  void creatglobui();
  void playGoldSound();
  void showGoldAction(int index);
  void hideGoldAction();

  reef::SkeletonAnimation* m_pGiftBox = nullptr;
  std::unique_ptr<reef::SkeletonBounds> m_pGiftBounds;
  const reef::Polygon* m_pGiftPolygon = nullptr;
  reef::EventListenerTouchOneByOne* m_pGiftListener = nullptr;
  reef::ui::Widget* m_pMissionLayer = nullptr;
  reef::Node* m_pAvatarHolder = nullptr;
  reef::ui::ImageView* m_pDialogBox = nullptr;
  reef::ui::Text* m_pDialogText = nullptr;
  reef::Vec2 m_dialogHome;
  reef::ParticleSystem* m_pFlyingParticle = nullptr;
  reef::ui::ImageView* m_pGlowImage = nullptr;
  reef::ui::ImageView* m_pCustomerImage = nullptr;
  reef::Vec2 m_avatarPos;
  reef::Vec2 m_customerPos;
  bool m_bDialogClosed = false;
  int m_wonItemId = -1;
  reef::Sprite* m_pWonItemSprite = nullptr;
  reef::Node* m_pPrizeGlow = nullptr;
  int m_wonGold = 0;
  int m_coinCount = 0;
  int m_countBase = 0;
  int m_goldBefore = 0;
  std::vector<reef::Node*> m_coins;
  reef::Node* m_pGoldCounter = nullptr;
  reef::Node* m_pCountPanel = nullptr;
  reef::ui::TextAtlas* m_pCountLabel = nullptr;
};
