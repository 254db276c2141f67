// The configuration that ships with the game, read from the built asset tree.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Entity/AniList.h"
#include "Entity/CommonDataList.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/LuckyList.h"
#include "Entity/MonsterList.h"
#include "Entity/RandomDataList.h"
#include "Entity/RoleList.h"
#include "game/GameTestSupport.h"

namespace {

// Pairs a room with its tool types, so that the room stored in each item record can be checked
// against it.
struct RoomTools {
  EGameRoom room;
  std::vector<int> tools;
};

// The tools each room's play form creates, in tool-bar order.
const std::vector<RoomTools>& roomTools() {
  // Together the five lists name 49 different types, 0 to 49 without 41, which is the item count
  // EveryFileReadsWithoutAnError expects. A new tool needs both places changed.
  static const std::vector<RoomTools> rooms = {
      {ROOM_SPA, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {ROOM_MAKEUP, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38}},
      {ROOM_DRESS, {36, 39, 40, 42, 37}},
      {ROOM_PHOTO, {43, 48}},
      {ROOM_DRESS_BOY, {44, 45, 46, 47, 49}},
  };
  return rooms;
}

class ShippedConfigTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The skip returns from SetUp and the test body does not run, so player stays null without
    // being used.
    if (!useBuiltAssets()) GTEST_SKIP() << "LAGOONA_ASSETS is not set";
    player = EntityMgr::instance()->createPlayer();
    // The blemish records are loaded by this separate call; doing it here also puts their read
    // errors in the log before the test body starts.
    player->getMonsterList()->initMonsterList();
  }

  const ItemSubMenu* entry(int id) const { return player->getItemSubMenuList()->getItemSubMenuByID(id); }
  const Item* tool(int type) const { return player->getItemList()->getItemByID(type); }

  Player* player = nullptr;
};

TEST_F(ShippedConfigTest, EveryFileReadsWithoutAnError) {
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
  EXPECT_EQ(player->getItemList()->count(), 49u) << "every tool type but 41, which no room uses";
  EXPECT_EQ(player->getItemList()->getItemByID(41), nullptr);
  // Common data record 1 supplies the gold a new player starts with.
  EXPECT_EQ(player->totalGold, player->getCommonDataList()->getCommonDataByID(1)->defaultValue);
  for (int id : {2, 3, 4}) {
    const CommonData* consumable = player->getCommonDataList()->getCommonDataByID(id);
    ASSERT_NE(consumable, nullptr) << id;
    EXPECT_GT(consumable->defaultValue, 0);
    EXPECT_LE(consumable->defaultValue, 5) << "a full bottle holds 5 units";
    EXPECT_GT(consumable->price, 0);
  }
  for (int role = 0; role <= 2; ++role) EXPECT_NE(player->getRoleList()->getRoleByID(role), nullptr) << role;
  EXPECT_FALSE(player->getFilePath(76).empty()) << "the heroine's hair-brushing animation";

  const rapidjson::Value& messages = ConfigDataCenter::instance()->messageBox();
  ASSERT_TRUE(messages.IsObject());
  for (const char* id : {"Item1", "Item2", "Item3", "Item4"}) {
    // Must be asserted before the indexing below, because RapidJSON's operator[] requires the
    // member to exist.
    ASSERT_TRUE(messages.HasMember(id)) << id;
    EXPECT_GT(messages[id].GetStringLength(), 0u) << id;
  }
}

TEST_F(ShippedConfigTest, EveryRoomToolHasItsRecordSubMenuAndAnimations) {
  for (const RoomTools& room : roomTools()) {
    for (int type : room.tools) {
      const Item* item = tool(type);
      ASSERT_NE(item, nullptr) << "tool " << type;
      EXPECT_EQ(item->room, room.room) << "tool " << type;
      // Holds in both directions: a tool marked as multiple must list sub-menu entries, and one
      // not marked must list none.
      EXPECT_EQ(item->isMultiple != 0, !item->iconResIds.empty()) << "tool " << type;
      for (int id : item->iconResIds) {
        const ItemSubMenu* variant = entry(id);
        ASSERT_NE(variant, nullptr) << "tool " << type << " entry " << id;
        // Entry 181 is offered by tool 35 in the makeup room and by tools 36 and 39 in the dress
        // room. A record has a single room, so it cannot match both.
        if (id != 181) {
          EXPECT_EQ(variant->room, room.room) << "entry " << id;
        }
        EXPECT_FALSE(variant->icon.empty()) << "entry " << id;
      }
      // Animations are all or nothing: a tool has none or exactly four, and the one in the hit
      // slot must lead to a file path.
      if (!item->aniIds.empty()) {
        ASSERT_EQ(item->aniIds.size(), 4u) << "tool " << type;
        EXPECT_FALSE(player->getFilePath(item->getAniID(ITEM_ANI_HIT)).empty()) << "tool " << type;
      }
      int loop = 0;
      for (int slot = ITEM_SOUND_TOUCH; slot <= ITEM_SOUND_DROP; ++slot) {
        const int sound = item->getSoundID(static_cast<EItemSoundType>(slot), loop);
        // Each sound slot passes with -1 or with a number from 0 to 45; adding sounds beyond that
        // means raising the limit.
        EXPECT_TRUE(sound == -1 || (sound >= 0 && sound < 46)) << "tool " << type;
      }
    }
  }
  // Checked again at the end, since the lookups above can log errors of their own.
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(ShippedConfigTest, FixedSubMenuIdsAreWhereTheRoomsLookForThem) {
  // Returns a set, so the comparisons below ignore order and repeats. An unknown tool gives an
  // empty set, which fails the comparison without dereferencing null.
  auto offered = [&](int type) {
    const Item* item = tool(type);
    return item ? std::set<int>(item->iconResIds.begin(), item->iconResIds.end()) : std::set<int>();
  };
  EXPECT_EQ(offered(42), (std::set<int>{160, 161, 162, 163, 196, 197, 198, 199, 200})) << "the tails";
  EXPECT_EQ(offered(43), (std::set<int>{164, 165, 166, 167})) << "the backdrops";
  EXPECT_EQ(offered(48), (std::set<int>{201, 202, 203, 204})) << "the photo effects";
  for (int type : {35, 36, 39})
    EXPECT_TRUE(offered(type).count(181)) << "tool " << type << " can take it off";
  EXPECT_EQ(offered(13), offered(14)) << "the two patch tools share one sub-menu";
  // The back of a cape is not listed by the tool; it is found by adding 8 to the ID of the offered
  // entry, so the two ranges must be renumbered together.
  for (int id : offered(44)) EXPECT_NE(entry(id + 8), nullptr) << "back of cape " << id;
  // Here the photo tool's type serves as a sub-menu ID as well, so 43 and 48 have to exist in both
  // lists.
  for (int id : {43, 48}) EXPECT_NE(entry(id), nullptr) << "icon of photo tool " << id;

  EXPECT_EQ(entry(174)->lock, 0) << "the first house is free";
  EXPECT_EQ(entry(175)->lock, -1) << "the second house is given for the first photo";
  for (int house = 174; house <= 180; ++house) {
    ASSERT_NE(entry(house), nullptr) << house;
    EXPECT_FALSE(entry(house)->image.empty()) << house;
    // Entries with lock 2 need a price above zero; other lock values, such as 0 and -1 of the
    // first two houses, are not held to that.
    if (entry(house)->lock == 2) {
      EXPECT_GT(entry(house)->price, 0) << house;
    }
  }
}

// Goes through every blemish record of four rooms, leaving out the photo room, and checks that
// each names at least one tool and that those tools exist in the same room.
TEST_F(ShippedConfigTest, BlemishesBelongToToolsOfTheirRoom) {
  const MonsterList& monsters = *player->getMonsterList();
  for (EGameRoom room : {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_DRESS_BOY}) {
    const MonsterList::TypeMap* types = monsters.getMonsterType(room);
    ASSERT_NE(types, nullptr) << "room " << room;
    for (const auto& [type, records] : *types) {
      EXPECT_GE(type, 0);
      EXPECT_LT(type, MONSTER_TYPE_COUNT);
      for (const auto& record : records) {
        EXPECT_FALSE(record->itemTypes.empty())
            << "room " << room << " type " << type << " id " << record->id;
        for (int toolType : record->itemTypes) {
          ASSERT_NE(tool(toolType), nullptr) << toolType;
          EXPECT_EQ(tool(toolType)->room, room) << "tool " << toolType;
        }
        // A record with a board mode needs a real default picture; "NA" is the text that marks its
        // absence.
        if (record->graphicsBoardMode != BOARD_MODE_NONE) {
          EXPECT_NE(record->defaultPic, "NA");
        }
      }
    }
  }
  // Every spa and makeup tool that hits or paints has something to work on.
  std::set<int> worked;
  for (EGameRoom room : {ROOM_SPA, ROOM_MAKEUP}) {
    for (const auto& [type, records] : *monsters.getMonsterType(room)) {
      for (const auto& record : records) worked.insert(record->itemTypes.begin(), record->itemTypes.end());
    }
  }
  // Tools 20 and 21 are exempt, and so are makeup tools 35 and 38, which lie above the range. That
  // leaves 33 types, each of which must appear in some spa or makeup record.
  for (int type = 0; type <= 34; ++type) {
    if (type != 20 && type != 21) {
      EXPECT_TRUE(worked.count(type)) << "tool " << type;
    }
  }
}

TEST_F(ShippedConfigTest, MissionPoolsAndPrizesNameRealEntries) {
  for (int customer = 0; customer <= 2; ++customer) {
    const RandomData* pools = player->getRandomDataList()->getRandomDataByID(customer);
    ASSERT_NE(pools, nullptr) << customer;
    // The order matters: the index is compared with the room number of each entry below, so spa,
    // makeup and dress must stay at 0, 1 and 2.
    const std::vector<int>* byRoom[] = {&pools->spaPool, &pools->makeupPool, &pools->dressPool};
    for (int room = 0; room <= 2; ++room) {
      std::set<int> weighted;
      for (int id : *byRoom[room]) {
        const ItemSubMenu* wanted = entry(id);
        ASSERT_NE(wanted, nullptr) << id;
        EXPECT_EQ(wanted->room, room) << id;
        // An entry with weight 0 may be in a pool but never gets drawn from it, so it does not
        // count towards the minimum.
        if (wanted->weight > 0) weighted.insert(id);
        if (wanted->dialogId != -1) {
          EXPECT_NE(player->getDialogTextDataList()->getDialogTextDataByID(wanted->dialogId), nullptr) << id;
        }
      }
      // Being a set, weighted counts different entries: a pool of {18, 18} would give 1 and fail,
      // while {18, 19} gives 2 if both have a positive weight.
      EXPECT_GE(weighted.size(), 2u) << "customer " << customer << " room " << room;
    }
  }
  const RandomData* first = player->getRandomDataList()->getRandomDataByID(0);
  ASSERT_GE(first->luckyPool.size(), 2u);
  // Only the size of the pool is used, not its values: prize IDs must run from 1 without a gap, so
  // a pool of two needs prizes 1 and 2.
  for (int id = 1; id <= static_cast<int>(first->luckyPool.size()); ++id) {
    const Lucky* prize = player->getLuckyList()->getLuckyByID(id);
    ASSERT_NE(prize, nullptr) << id;
    ASSERT_NE(entry(prize->itemSubId), nullptr) << id;
    EXPECT_GE(entry(prize->itemSubId)->room, 0);
    EXPECT_LE(entry(prize->itemSubId)->room, 3) << "a prize flies to one of the four doors";
    EXPECT_NE(entry(prize->itemSubId)->lock, 0) << "a free entry is no prize";
  }
}

}  // namespace
