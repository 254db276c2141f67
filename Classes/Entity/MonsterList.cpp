/*
 * Loads blemish records from a JSON array into a map of rooms, each a map of types, and answers
 * lookups by going down one level at a time. Both removals end in the same cleanup, so a null
 * lookup or a true empty() means that nothing is left there. The pointers handed out lead into the
 * list's own storage and die with the record or entry they point to.
 */
#include "Entity/MonsterList.h"

#include <algorithm>

#include "Entity/ConfigDataCenter.h"
#include "base/Log.h"

void MonsterList::initMonsterList() {
  const int role = customerId_ ? *customerId_ : ROLE_NONE;
  initMonsterList(ConfigDataCenter::instance()->monster(role));
}

void MonsterList::initMonsterList(const rapidjson::Value& document) {
  if (!document.IsArray()) {
    // A null document ends quietly with nothing added; only a document of another wrong kind is
    // logged.
    if (!document.IsNull()) REEF_LOG_ERROR("MonsterList: the configuration is not an array of records");
    return;
  }
  for (rapidjson::SizeType index = 0; index < document.Size(); ++index) {
    const rapidjson::Value& element = document[index];
    if (!element.IsObject()) {
      REEF_LOG_ERROR("MonsterList: element %u is not an object; skipped", index);
      continue;
    }
    auto record = std::make_unique<Monster>(element);
    // The record's own room and type choose its place, so this lookup has to come before the move
    // below. Missing entries are created here and filled at once, so none stays empty.
    Records& records = rooms_[record->room][record->type];
    records.push_back(std::move(record));
  }
}

const MonsterList::TypeMap* MonsterList::getMonsterType(int room) const {
  const auto entry = rooms_.find(room);
  return entry == rooms_.end() ? nullptr : &entry->second;
}

const MonsterList::Records* MonsterList::getMonsters(int room, int type) const {
  const TypeMap* types = getMonsterType(room);
  if (!types) return nullptr;
  const auto entry = types->find(type);
  return entry == types->end() ? nullptr : &entry->second;
}

const Monster* MonsterList::getMonster(int room, int type, int id) const {
  const Records* records = getMonsters(room, type);
  if (!records) return nullptr;
  for (const auto& record : *records) {
    if (record->id == id) return record.get();
  }
  return nullptr;
}

void MonsterList::removeMonster(int room, int type, int id) {
  const auto roomEntry = rooms_.find(room);
  if (roomEntry == rooms_.end()) return;
  const auto typeEntry = roomEntry->second.find(type);
  if (typeEntry == roomEntry->second.end()) return;
  std::erase_if(typeEntry->second, [id](const std::unique_ptr<Monster>& record) { return record->id == id; });
  dropEmptyEntries(room, type);
}

void MonsterList::removeMonster(const Monster* record) {
  if (!record) return;
  for (auto& [room, types] : rooms_) {
    for (auto& [type, records] : types) {
      const auto found =
          std::find_if(records.begin(), records.end(),
                       [record](const std::unique_ptr<Monster>& held) { return held.get() == record; });
      if (found == records.end()) continue;
      const int foundRoom = room;
      const int foundType = type;
      records.erase(found);
      dropEmptyEntries(foundRoom, foundType);
      // The search must end here: the cleanup may have erased the very map entries that both loops
      // are standing on.
      return;
    }
  }
}

void MonsterList::dropEmptyEntries(int room, int type) {
  const auto roomEntry = rooms_.find(room);
  if (roomEntry == rooms_.end()) return;
  const auto typeEntry = roomEntry->second.find(type);
  if (typeEntry != roomEntry->second.end() && typeEntry->second.empty()) roomEntry->second.erase(typeEntry);
  // Checked after the type entry is gone, because that erase may have emptied the room. A room
  // whose single type held one record loses both entries in one call.
  if (roomEntry->second.empty()) rooms_.erase(roomEntry);
}
