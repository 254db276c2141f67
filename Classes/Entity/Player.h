// The player profile: gold, consumables, room unlocks, house, the customer's
// request, per-tool use states and sub-menu unlocks, together with the
// configuration record lists the rest of the game reads through it.
//
// The game reads and writes the fields directly; values that must survive a
// restart are written to the settings store by the save operations, each
// followed by a flush. Everything else starts from its initial value at
// every launch.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Entity/GameTypes.h"
#include "base/Ref.h"

class AniList;
class CommonDataList;
class DialogTextDataList;
class ItemList;
class ItemSubMenuList;
class LuckyList;
class MonsterList;
class RandomDataList;
class Role;
class RoleList;

class Player : public reef::Ref {
 public:
  // Setting keys.
  static constexpr const char* kTotalGoldKey = "TotalGoldSum";
  static constexpr const char* kShampooKey = "XifayeSum";
  static constexpr const char* kConditionerKey = "HufasuSum";
  static constexpr const char* kFaceWashKey = "XimiannaiSum";
  static constexpr const char* kCurrHouseKey = "CurrHouseID";
  static constexpr const char* kMakeupLockKey = "MakeupLock";
  static constexpr const char* kCameraLockKey = "CameraLock";
  // An unlock a room has earned, saved at once; the hub saves the lock key when it plays the unlock.
  static constexpr const char* kMakeupEarnedKey = "MakeupEarned";
  static constexpr const char* kCameraEarnedKey = "CameraEarned";
  static constexpr const char* kFirstPhotoKey = "XIANSHIlucky";
  static constexpr const char* kSubMenuKeyPrefix = "SubmenuItem";
  static constexpr const char* kLuckyKeyPrefix = "lucky";
  static constexpr const char* kLuckyCountKey = "count";
  static constexpr const char* kLuckyOneKey = "luckyOne";
  static constexpr const char* kFocusHintKey = "IsShowTiaojiaoAni";

  // CommonData record ids of the starting values.
  static constexpr int kGoldRecord = 1;
  static constexpr int kShampooRecord = 2;
  static constexpr int kFaceWashRecord = 3;
  static constexpr int kConditionerRecord = 4;

  Player();
  // Saves the gold one last time, then drops the record lists.
  ~Player() override;

  // Builds the record lists and reads the saved values; always true.
  bool init();

  int totalGold = -1;
  int shampooCount = -1;
  int conditionerCount = -1;
  int faceWashCount = -1;
  int currHouseId = -1;  // sub-menu id of the house; -1 until the hub stores 174
  int missionRoom = -1;
  int missionItemId = -1;
  bool missionItemApplied = false;
  bool makeupRoomOpen = false;  // also opens the dress room
  bool photoRoomOpen = false;
  bool firstPhotoTaken = false;
  bool givenHouseUnshown = false;  // the first photo's house, owned; the hub shows it off once
  int lastItemType = ITEM_TYPE_NONE;
  int hubVisitCount = 0;  // -1 stops the counting
  bool boyHidden = false;
  bool headwearShown = false;
  int currentRoom = ROOM_SPA;
  int customerId = ROLE_NONE;

  // The economy: gold and owned entries change only through these. Each call
  // writes what it changes with one flush (so a kill leaves the old state or
  // the new one, never half) and then posts notify::kGoldChanged with the
  // new total, which gold counters follow. Amounts below 1 change nothing.
  // False, changing nothing, when the gold is short.
  bool spendGold(int amount);
  void earnGold(int amount);
  // Spends `price` and owns sub-menu entry `id` in one write; false when the
  // gold is short or the entry is owned already.
  bool buySubMenuItem(int id, int price);
  // Spends `price` for `units` more of the consumable of tool type 0, 2 or 6
  // in one write; false when the gold is short or the type has none.
  bool buyConsumable(int toolType, int units, int price);
  // The one rule of consumables: a tool whose record says "Consumable": 1
  // takes a unit of its stock each time it starts. False (nothing taken)
  // when its stock is empty; true for every other tool.
  bool useConsumable(int toolType);
  // Units left of the tool's stock; 0 for a tool that takes none.
  int consumableUnits(int toolType);
  // Owns a won entry (a prize), saved at once; no gold changes.
  void grantSubMenuItem(int id);

  void saveTotalGoldSum();
  void saveItemSum_Xifaye(int n);
  void saveItemSum_Hufasu(int n);
  void saveItemSum_Ximiannai(int n);
  void saveCurrHouseID(int id);
  // Writes makeupRoomOpen and photoRoomOpen, flushes once.
  void saveRoomLockStatus();
  // Opens the makeup and dress rooms (or the photo room) and saves that they
  // are earned, at once: a game that ends before the hub keeps the unlock.
  void earnMakeupRooms();
  void earnPhotoRoom();

  // Owned sub-menu entries (bought or won), saved.
  void SetSubMenuItemStatusByID(int id, bool owned);
  bool GetSubMenuItemStatusByID(int id) const;
  // Entries unlocked by a rewarded video in this run, not saved.
  void SetVideoSubMenuItemStatusByID(int id, bool unlocked);
  bool GetVideoSubMenuItemStatusByID(int id) const;

  // Records lucky-draw prize `id` as won and counts it.
  void saveLuckyID(int id);
  int readLuckyID(int id) const;

  void saveIsShowTiaojiaoAni();
  bool readIsShowTiaojiaoAni() const;

  // Use states of tool types 0-49; other types are neither stored nor read.
  void setItemUse(int type, EItemUseType use);
  EItemUseType getItemUse(int type) const;
  void initUseArr();

  // The Role record of customerId, or none.
  const Role* getCurrRole() const;
  // Fields of animation and sub-menu records; an empty text (logged) when
  // the record is missing.
  std::string getFilePath(int aniId) const;
  std::string getAnimationName(int aniId) const;
  std::string getSktAtlas(int aniId) const;
  int getSpine(int aniId) const;
  std::string getIconResByID(int subMenuId) const;
  std::string getImageResByID(int subMenuId) const;

  CommonDataList* getCommonDataList() const { return commonDataList_; }
  ItemSubMenuList* getItemSubMenuList() const { return itemSubMenuList_; }
  ItemList* getItemList() const { return itemList_; }
  AniList* getAniList() const { return aniList_; }
  RoleList* getRoleList() const { return roleList_; }
  RandomDataList* getRandomDataList() const { return randomDataList_; }
  DialogTextDataList* getDialogTextDataList() const { return dialogTextDataList_; }
  LuckyList* getLuckyList() const { return luckyList_; }
  MonsterList* getMonsterList() const { return monsterList_; }

 private:
  // The saved integer, or the record's DefaultValue when the saved value is
  // -1 (missing) and the record exists.
  int readWithDefault(const char* key, int commonDataId) const;
  void saveInteger(const char* key, int value);
  // Spends `price` and stages `grant` in the store, then one flush and the
  // gold notification; false (nothing staged) when the gold is short.
  bool purchase(int price, const std::function<void()>& grant);
  void postGoldChanged();
  int* consumableCount(int toolType, const char** key);
  void releaseLists();

  CommonDataList* commonDataList_ = nullptr;
  ItemSubMenuList* itemSubMenuList_ = nullptr;
  ItemList* itemList_ = nullptr;
  AniList* aniList_ = nullptr;
  RoleList* roleList_ = nullptr;
  RandomDataList* randomDataList_ = nullptr;
  DialogTextDataList* dialogTextDataList_ = nullptr;
  MonsterList* monsterList_ = nullptr;
  LuckyList* luckyList_ = nullptr;

  EItemUseType itemUse_[kItemTypeCount] = {};
  std::map<int, bool> videoUnlocked_;
};
