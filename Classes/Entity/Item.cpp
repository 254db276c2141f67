/*
 * Copies one JSON tool record into plain fields at construction, and answers later lookups from
 * those fields alone. Both slot lookups check the index against the configured list, so a short or
 * empty list gives the none value instead of an out-of-range read.
 */
#include "Entity/Item.h"

#include <algorithm>

#include "Entity/RecordReader.h"
#include "Support/SupAssert.h"
#include "base/Log.h"

Item::Item(const rapidjson::Value& object) {
  RecordReader reader(object, "Item");
  id = reader.getInt("ID");
  room = reader.getInt("scene");
  isMultiple = reader.getInt("IsMultiple");
  iconResIds = reader.getList("IconResID");
  graphicsType = reader.getInt("GraphicsType");
  brushOrEraser = reader.getInt("BrushOrEraser");
  trigger = reader.getRect("Trigger");
  soundIds = reader.getList("SoundID");
  aniIds = reader.getList("AniID");
  configPos = reader.getPoint("ConfigPos");
  roleAniType = reader.getInt("RoleAniType");
  moveRange = reader.getRect("MoveRange");
  coinUsed = reader.getInt("Coin_DNC");
  coinCompleted = reader.getInt("Coin_C");
  processId = reader.getInt("ProcessID");
  const int consumableFlag = reader.getInt("Consumable");
  if (consumableFlag != 0 && consumableFlag != 1)
    REEF_LOG_ERROR("Item %d: Consumable is %d, not 0 or 1; the tool takes no refills", id, consumableFlag);
  consumable = consumableFlag == 1;
  brushesHair = reader.getInt("BrushesHair") != 0;
  // When absent, the list stays empty and ignores() matches no type in that state.
  if (reader.has("IgnoresShown")) ignoresShown = reader.getList("IgnoresShown");
  if (reader.has("IgnoresHidden")) ignoresHidden = reader.getList("IgnoresHidden");
  hidesAniAfterHit = reader.getInt("HidesAniAfterHit") != 0;
  clearsFace = reader.getInt("ClearsFace") != 0;
}

bool Item::ignores(int monsterType, bool shown) const {
  const std::vector<int>& types = shown ? ignoresShown : ignoresHidden;
  // A list of {3, 8} matches only those types, {-1} matches every type, and an empty list none.
  return std::find_if(types.begin(), types.end(),
                      [monsterType](int type) { return type == -1 || type == monsterType; }) != types.end();
}

int Item::getAniID(EItemAniType slot) const {
  const bool inList = slot >= 0 && static_cast<size_t>(slot) < aniIds.size();
  SUP_ASSERT(inList);
  return inList ? aniIds[slot] : 0;
}

int Item::getSoundID(EItemSoundType slot, int& loop) const {
  const bool inList = slot >= 0 && static_cast<size_t>(slot) < soundIds.size();
  SUP_ASSERT(inList);
  if (!inList) return -1;
  const int entry = soundIds[slot];
  // Tested before the split: -1 % 100 is still -1, but loop would be overwritten with 0.
  if (entry == -1) return -1;
  // An entry of 203 gives loop 2 and sound 3; 7 gives loop 0 and sound 7.
  loop = entry / 100;
  return entry % 100;
}
