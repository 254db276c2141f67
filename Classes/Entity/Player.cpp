/*
 * Holds the profile's running values and moves the lasting ones to and from the settings store.
 * Setup builds the record lists first, since both the check of saved values and the starting
 * amounts depend on them, and only then reads the fields. Everything bought goes through one path
 * that tests the price, takes the gold, stages the goods, flushes once and announces the new
 * total. The resource getters look up a record by id and fall back to an empty value, also while
 * the lists do not exist yet.
 */
#include "Entity/Player.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "Entity/AniList.h"
#include "Entity/CommonDataList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/LuckyList.h"
#include "Entity/MonsterList.h"
#include "Entity/RandomDataList.h"
#include "Entity/RoleList.h"
#include "Entity/SavedValueCheck.h"
#include "Support/Notifications.h"
#include "Support/SupString.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/ValueObjects.h"

namespace {

reef::SettingsStore& store() { return reef::SettingsStore::instance(); }

std::string subMenuKey(int id) { return Player::kSubMenuKeyPrefix + sup::SupString::int2String(id); }
std::string luckyKey(int id) { return Player::kLuckyKeyPrefix + sup::SupString::int2String(id); }

// Guards the index into the use-state array, so a type outside it never reaches the array.
bool isToolType(int type) { return type >= 0 && type < kItemTypeCount; }

// Takes the pointer by reference so that it can be nulled; a repeated release then does nothing.
template <typename T>
void releaseList(T*& list) {
  if (list) list->release();
  list = nullptr;
}

}  // namespace

Player::Player() { initUseArr(); }

Player::~Player() {
  saveTotalGoldSum();
  releaseLists();
}

bool Player::init() {
  // Lets init run again: the lists of an earlier call are given up before the pointers are
  // overwritten.
  releaseLists();
  ConfigDataCenter* config = ConfigDataCenter::instance();
  commonDataList_ = new CommonDataList(config->CommonData());
  itemSubMenuList_ = new ItemSubMenuList(config->ItemSubMenu());
  itemList_ = new ItemList(config->item());
  aniList_ = new AniList(config->animation());
  roleList_ = new RoleList(config->role());
  randomDataList_ = new RandomDataList(config->RandomData());
  dialogTextDataList_ = new DialogTextDataList(config->DialogTextData());
  // The list gets the address of customerId, not its value, so it sees the customer of the moment
  // when it is filled. It must not be filled after this profile is gone.
  monsterList_ = new MonsterList(&customerId);
  luckyList_ = new LuckyList(config->Lucky());

  // Has to stand between building the lists and reading the values: it needs the sub-menu entries
  // to judge the saved house, and what it drops must be gone before the reads below.
  saved_values::dropBadValues(itemSubMenuList_);
  totalGold = readWithDefault(kTotalGoldKey, kGoldRecord);
  videoUnlocked_.clear();
  shampooCount = readWithDefault(kShampooKey, kShampooRecord);
  conditionerCount = readWithDefault(kConditionerKey, kConditionerRecord);
  faceWashCount = readWithDefault(kFaceWashKey, kFaceWashRecord);
  currHouseId = store().getInteger(kCurrHouseKey, -1);
  // Either key opens the room. The earn call writes one and saveRoomLockStatus the other, so an
  // unlock holds even when only the earned key was written.
  makeupRoomOpen = store().getBool(kMakeupLockKey, false) || store().getBool(kMakeupEarnedKey, false);
  photoRoomOpen = store().getBool(kCameraLockKey, false) || store().getBool(kCameraEarnedKey, false);
  headwearShown = false;
  firstPhotoTaken = store().getBool(kFirstPhotoKey, false);
  return true;
}

// Only -1 counts as missing. A saved 0 is returned as 0, so a player who has spent everything does
// not get the starting amount again. Without a record the result stays -1.
int Player::readWithDefault(const char* key, int commonDataId) const {
  const int saved = store().getInteger(key, -1);
  if (saved != -1) return saved;
  const CommonData* record = commonDataList_ ? commonDataList_->getCommonDataByID(commonDataId) : nullptr;
  return record ? record->defaultValue : -1;
}

void Player::saveInteger(const char* key, int value) {
  store().setInteger(key, value);
  store().flush();
}

void Player::saveTotalGoldSum() { saveInteger(kTotalGoldKey, totalGold); }

void Player::postGoldChanged() {
  // This object lives only until the function returns, so a listener has to copy the number and
  // not keep the pointer.
  reef::IntegerObject total(totalGold);
  notify::post(notify::kGoldChanged, &total);
}

bool Player::purchase(int price, const std::function<void()>& grant) {
  // A negative price would add gold, so it is refused; a price of 0 passes. With 120 gold, a price
  // of 120 leaves 0 and a price of 121 changes nothing.
  if (price < 0 || totalGold < price) return false;
  totalGold -= price;
  store().setInteger(kTotalGoldKey, totalGold);
  // The grant must only stage its values. A flush inside it would write the gold and the goods in
  // two steps.
  if (grant) grant();
  store().flush();
  // Posted after the flush, so listeners react to a total that has already been handed to the
  // store.
  postGoldChanged();
  return true;
}

bool Player::spendGold(int amount) {
  if (amount < 1) return false;
  return purchase(amount, nullptr);
}

void Player::earnGold(int amount) {
  if (amount < 1) return;
  // Compares before adding so that the sum cannot overflow. With 2147483600 gold and 100 earned,
  // the limit is 2147483547, so the total becomes 2147483647. The subtraction itself cannot
  // overflow because the amount is at least 1.
  totalGold = totalGold > INT32_MAX - amount ? INT32_MAX : totalGold + amount;
  saveTotalGoldSum();
  postGoldChanged();
}

bool Player::buySubMenuItem(int id, int price) {
  // Only saved ownership blocks the purchase; an entry unlocked by video in this run can still be
  // bought.
  if (GetSubMenuItemStatusByID(id)) return false;
  // Writes to the store directly because SetSubMenuItemStatusByID flushes on its own.
  return purchase(price, [id] { store().setBool(subMenuKey(id), true); });
}

// Finds the live counter and the setting key behind a tool type, which also serves as the item id.
// The key is set only when a counter is returned. Null covers three cases: no record, a record
// that is not consumable, and a consumable without a counter here.
int* Player::consumableCount(int toolType, const char** key) {
  const Item* record = itemList_ ? itemList_->getItemByID(toolType) : nullptr;
  if (!record || !record->consumable) return nullptr;
  switch (toolType) {
    case ITEM_TYPE_XIFAYE:
      *key = kShampooKey;
      return &shampooCount;
    case ITEM_TYPE_HUFASU:
      *key = kConditionerKey;
      return &conditionerCount;
    case ITEM_TYPE_XIMIANNAI:
      *key = kFaceWashKey;
      return &faceWashCount;
    default: {
      // Remembers the types already reported, since this lookup runs at each use of the tool and
      // would otherwise repeat the error.
      static std::set<int> logged;
      if (logged.insert(toolType).second)
        REEF_LOG_ERROR("Item %d is Consumable but the profile keeps no stock for it; it is used freely",
                       toolType);
      return nullptr;
    }
  }
}

bool Player::useConsumable(int toolType) {
  const char* key = nullptr;
  int* count = consumableCount(toolType, &key);
  if (!count) return true;
  // Also catches -1, the value of a count that was never set.
  if (*count <= 0) return false;
  // The field is lowered before its value is passed on, so 3 becomes 2 in both the field and the
  // store.
  saveInteger(key, --*count);
  return true;
}

int Player::consumableUnits(int toolType) {
  const char* key = nullptr;
  const int* count = consumableCount(toolType, &key);
  return count ? *count : 0;
}

bool Player::buyConsumable(int toolType, int units, int price) {
  const char* key = nullptr;
  int* count = consumableCount(toolType, &key);
  if (!count || units < 1) {
    REEF_LOG_ERROR("Player::buyConsumable: tool type %d has no consumable", toolType);
    return false;
  }
  // The pointer and the key stay valid because the grant runs before purchase returns. An unset
  // count is raised to 0 first, so -1 and 5 units give 5, not 4.
  return purchase(price, [count, key, units] {
    *count = std::max(*count, 0) + units;
    store().setInteger(key, *count);
  });
}

void Player::grantSubMenuItem(int id) { SetSubMenuItemStatusByID(id, true); }

void Player::saveItemSum_Xifaye(int n) {
  shampooCount = n;
  saveInteger(kShampooKey, n);
}

void Player::saveItemSum_Hufasu(int n) {
  conditionerCount = n;
  saveInteger(kConditionerKey, n);
}

void Player::saveItemSum_Ximiannai(int n) {
  faceWashCount = n;
  saveInteger(kFaceWashKey, n);
}

void Player::saveCurrHouseID(int id) {
  currHouseId = id;
  saveInteger(kCurrHouseKey, id);
}

void Player::saveRoomLockStatus() {
  store().setBool(kMakeupLockKey, makeupRoomOpen);
  store().setBool(kCameraLockKey, photoRoomOpen);
  store().flush();
}

void Player::earnMakeupRooms() {
  makeupRoomOpen = true;
  store().setBool(kMakeupEarnedKey, true);
  store().flush();
}

void Player::earnPhotoRoom() {
  photoRoomOpen = true;
  store().setBool(kCameraEarnedKey, true);
  store().flush();
}

void Player::SetSubMenuItemStatusByID(int id, bool owned) {
  store().setBool(subMenuKey(id), owned);
  store().flush();
}

bool Player::GetSubMenuItemStatusByID(int id) const { return store().getBool(subMenuKey(id), false); }

void Player::SetVideoSubMenuItemStatusByID(int id, bool unlocked) { videoUnlocked_[id] = unlocked; }

bool Player::GetVideoSubMenuItemStatusByID(int id) const {
  const auto entry = videoUnlocked_.find(id);
  return entry != videoUnlocked_.end() && entry->second;
}

// Stores the prize id as the value under its own key, so prize 7 puts 7 under "lucky7", a pairing
// the check of saved values relies on. The count goes up at each call, also for a prize won
// before.
void Player::saveLuckyID(int id) {
  saveInteger(luckyKey(id).c_str(), id);
  saveInteger(kLuckyCountKey, store().getInteger(kLuckyCountKey, 0) + 1);
}

// Returns the id itself for a recorded prize and 0 otherwise.
int Player::readLuckyID(int id) const { return store().getInteger(luckyKey(id), 0); }

void Player::saveIsShowTiaojiaoAni() {
  store().setBool(kFocusHintKey, true);
  store().flush();
}

bool Player::readIsShowTiaojiaoAni() const { return store().getBool(kFocusHintKey, false); }

void Player::setItemUse(int type, EItemUseType use) {
  if (isToolType(type)) itemUse_[type] = use;
}

EItemUseType Player::getItemUse(int type) const { return isToolType(type) ? itemUse_[type] : ITEM_USE_NONE; }

void Player::initUseArr() {
  for (EItemUseType& use : itemUse_) use = ITEM_USE_NONE;
}

// Looked up anew at each call, so the result follows any change of customerId.
const Role* Player::getCurrRole() const { return roleList_ ? roleList_->getRoleByID(customerId) : nullptr; }

namespace {

// Shared lookup of the animation getters; the operation text names the calling getter in the log.
// A list that does not exist yet is reported just like a missing record.
const Ani* findAni(const AniList* list, int id, const char* operation) {
  const Ani* record = list ? list->getAniByID(id) : nullptr;
  if (!record) REEF_LOG_ERROR("Player::%s: no animation record %d", operation, id);
  return record;
}

const ItemSubMenu* findEntry(const ItemSubMenuList* list, int id, const char* operation) {
  const ItemSubMenu* record = list ? list->getItemSubMenuByID(id) : nullptr;
  if (!record) REEF_LOG_ERROR("Player::%s: no sub-menu entry %d", operation, id);
  return record;
}

}  // namespace

std::string Player::getFilePath(int aniId) const {
  const Ani* record = findAni(aniList_, aniId, "getFilePath");
  return record ? record->filePath : std::string();
}

std::string Player::getAnimationName(int aniId) const {
  const Ani* record = findAni(aniList_, aniId, "getAnimationName");
  return record ? record->aniName : std::string();
}

std::string Player::getSktAtlas(int aniId) const {
  const Ani* record = findAni(aniList_, aniId, "getSktAtlas");
  return record ? record->fileName : std::string();
}

int Player::getSpine(int aniId) const {
  const Ani* record = findAni(aniList_, aniId, "getSpine");
  // A missing record gives 0, which a caller cannot tell from a record that holds 0.
  return record ? record->spine : 0;
}

std::string Player::getIconResByID(int subMenuId) const {
  const ItemSubMenu* record = findEntry(itemSubMenuList_, subMenuId, "getIconResByID");
  return record ? record->icon : std::string();
}

std::string Player::getImageResByID(int subMenuId) const {
  const ItemSubMenu* record = findEntry(itemSubMenuList_, subMenuId, "getImageResByID");
  return record ? record->image : std::string();
}

// Leaves the list pointers null, so the list getters return null until init runs again.
void Player::releaseLists() {
  releaseList(commonDataList_);
  releaseList(itemSubMenuList_);
  releaseList(itemList_);
  releaseList(aniList_);
  releaseList(roleList_);
  releaseList(randomDataList_);
  releaseList(dialogTextDataList_);
  releaseList(monsterList_);
  releaseList(luckyList_);
}
