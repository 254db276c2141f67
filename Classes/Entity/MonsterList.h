// The blemishes of the current room scene: by room, then by blemish type, a
// list of records in file order. A room or type entry exists only while it
// holds a record. The room scene fills the list when it starts and the tools
// remove a blemish's record when they finish it, so that it does not come
// back while the scene lives.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <vector>

#include "Entity/GameTypes.h"
#include "Entity/Monster.h"
#include "base/Ref.h"

class MonsterList : public reef::Ref {
 public:
  using Records = std::vector<std::unique_ptr<Monster>>;
  using TypeMap = std::map<int, Records>;

  // `customerId` is the owning profile's current customer, read when the list
  // fills; a list without one reads the blemish file of no role.
  explicit MonsterList(const int* customerId = nullptr) : customerId_(customerId) {}
  ~MonsterList() override { releaseMonsterList(); }

  // Fills the list from the blemish file for the profile's current role.
  void initMonsterList();
  // Appends one record per element of the root array; existing records stay.
  void initMonsterList(const rapidjson::Value& document);

  // The room's blemishes by type (ascending), or none.
  const TypeMap* getMonsterType(int room) const;
  const Records* getMonsters(int room, int type) const;
  // The first record of that room and type with that id, or none.
  const Monster* getMonster(int room, int type, int id) const;

  // Removes every record of that room and type with that id.
  void removeMonster(int room, int type, int id);
  // Removes exactly this record (found by address, so a record that is no
  // longer in the list is ignored); other records with the same id stay,
  // since their widgets still hold them.
  void removeMonster(const Monster* record);

  void releaseMonsterList() { rooms_.clear(); }
  bool empty() const { return rooms_.empty(); }

 private:
  void dropEmptyEntries(int room, int type);

  const int* customerId_;
  std::map<int, TypeMap> rooms_;
};
