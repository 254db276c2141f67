/*
 * Checks the nested list that keeps blemish records by room, then by type, then in file order. The
 * fixture fills it from the "records" data, which includes two foam records, two pimple records
 * that share one ID, and an element that is not an object. Tests look records up and remove them
 * either by room, type and ID or by pointer. Groups that become empty disappear from the map, so
 * lookups answer with null instead of an empty container.
 */
#include <gtest/gtest.h>

#include "Entity/MonsterList.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

class MonsterListTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    useFixture("records");
    // Construction leaves the list empty; only initMonsterList fills it. The reference from new is
    // given back in TearDown.
    list = new MonsterList();
    list->initMonsterList(ConfigDataCenter::instance()->monster(0));
  }
  void TearDown() override {
    list->release();
    GameDataTest::TearDown();
  }

  // Adds up the records of all types in one room. For the spa that is 2 foam + 2 pimple records =
  // 4.
  static size_t countIn(const MonsterList::TypeMap& types) {
    size_t n = 0;
    for (const auto& [type, records] : types) n += records.size();
    return n;
  }

  MonsterList* list = nullptr;
};

TEST_F(MonsterListTest, GroupsByRoomThenTypeInFileOrder) {
  const MonsterList::TypeMap* spa = list->getMonsterType(ROOM_SPA);
  ASSERT_NE(spa, nullptr);
  EXPECT_EQ(spa->size(), 2u);
  EXPECT_EQ(countIn(*spa), 4u);
  const MonsterList::Records* foam = list->getMonsters(ROOM_SPA, MONSTER_TYPE_PAOMO_0);
  ASSERT_NE(foam, nullptr);
  ASSERT_EQ(foam->size(), 2u);
  EXPECT_EQ((*foam)[0]->id, 1);
  EXPECT_EQ((*foam)[1]->id, 2);
  // An absent room and an absent type both give null, so callers have to test the result before
  // using it.
  EXPECT_EQ(list->getMonsterType(ROOM_PHOTO), nullptr);
  EXPECT_EQ(list->getMonsters(ROOM_SPA, MONSTER_TYPE_SHADER_1), nullptr);
  EXPECT_EQ(list->getMonsters(ROOM_MAKEUP, MONSTER_TYPE_SHADER_23)->size(), 1u);
  EXPECT_EQ(errorLinesMentioning("MonsterList: element 4 is not an object"), 1u);
}

TEST_F(MonsterListTest, ReadsEveryMember) {
  const Monster* foam = list->getMonster(ROOM_SPA, MONSTER_TYPE_PAOMO_0, 1);
  ASSERT_NE(foam, nullptr);
  EXPECT_EQ(foam->room, ROOM_SPA);
  EXPECT_EQ(foam->type, MONSTER_TYPE_PAOMO_0);
  EXPECT_EQ(foam->itemTypes, (std::vector<int>{0, 1}));
  EXPECT_EQ(foam->defaultPic, "res/spa/spa_paomo01.png");
  EXPECT_EQ(foam->graphicsBoardMode, BOARD_MODE_NONE);
  EXPECT_EQ(foam->brushImg, "NA");
  EXPECT_FLOAT_EQ(foam->pos.x, -60);
  EXPECT_FLOAT_EQ(foam->pos.y, 420);
  EXPECT_EQ(foam->visible, 0);
  EXPECT_EQ(foam->doneNum, 1);
  EXPECT_EQ(foam->rotation, 15);
  EXPECT_EQ(foam->scale, 12);
  EXPECT_EQ(foam->addType, 1);
  EXPECT_EQ(foam->zorder, 5);
  // These are two separate entries of an array member, and their order is kept.
  EXPECT_EQ(foam->processIds, (std::vector<int>{5, 6}));

  const Monster* lips = list->getMonster(ROOM_MAKEUP, MONSTER_TYPE_SHADER_23, 1);
  ASSERT_NE(lips, nullptr);
  EXPECT_EQ(lips->graphicsBoardMode, BOARD_MODE_OVERLAY);
  EXPECT_EQ(lips->brushImg, "res/makeup/makeup_brush.png");
  EXPECT_EQ(lips->imageIds, (std::vector<int>{1, 2}));

  const Monster* slot = list->getMonster(ROOM_DRESS, MONSTER_TYPE_REPLACE_27, 1);
  ASSERT_NE(slot, nullptr);
  // A record may name no items at all; its list is then empty and the record is still kept.
  EXPECT_TRUE(slot->itemTypes.empty());
  EXPECT_EQ(slot->defaultPic, "NA");
  EXPECT_EQ(slot->flag, 1);
}

TEST_F(MonsterListTest, SameRoomTypeAndIdFindsTheFirstAndRemovesBoth) {
  const MonsterList::Records* pimples = list->getMonsters(ROOM_SPA, MONSTER_TYPE_DOUDOU_8);
  ASSERT_EQ(pimples->size(), 2u);
  // With two records of the same ID the lookup returns the one that comes first in the file, here
  // the one at x -30.
  EXPECT_EQ(list->getMonster(ROOM_SPA, MONSTER_TYPE_DOUDOU_8, 1), (*pimples)[0].get());
  EXPECT_FLOAT_EQ(list->getMonster(ROOM_SPA, MONSTER_TYPE_DOUDOU_8, 1)->pos.x, -30);

  // Removing by ID takes every match. The type is then empty and vanishes, so the pimples pointer
  // taken above must not be used afterwards, while the spa stays because it still has foam.
  list->removeMonster(ROOM_SPA, MONSTER_TYPE_DOUDOU_8, 1);
  EXPECT_EQ(list->getMonsters(ROOM_SPA, MONSTER_TYPE_DOUDOU_8), nullptr);
  EXPECT_NE(list->getMonsterType(ROOM_SPA), nullptr);
}

TEST_F(MonsterListTest, RemovingTheLastBlemishOfARoomErasesTheRoom) {
  list->removeMonster(ROOM_MAKEUP, MONSTER_TYPE_SHADER_23, 7);
  EXPECT_NE(list->getMonsterType(ROOM_MAKEUP), nullptr) << "no record has id 7";
  // This is the only record of its type and the type is the only one in the room, so the removal
  // clears both levels of the map.
  list->removeMonster(list->getMonster(ROOM_MAKEUP, MONSTER_TYPE_SHADER_23, 1));
  EXPECT_EQ(list->getMonsterType(ROOM_MAKEUP), nullptr);
  EXPECT_NE(list->getMonsterType(ROOM_SPA), nullptr);
}

TEST_F(MonsterListTest, RemovingAFinishedRecordKeepsItsTwinForTheOtherWidget) {
  const MonsterList::Records* pimples = list->getMonsters(ROOM_SPA, MONSTER_TYPE_DOUDOU_8);
  // Both pointers are taken before anything is removed, because a removal shifts the positions in
  // the group.
  const Monster* first = (*pimples)[0].get();
  const Monster* second = (*pimples)[1].get();

  // Removing by pointer compares the record itself. Both pimples have ID 1, so a comparison by ID
  // would take the second one too.
  list->removeMonster(first);
  ASSERT_NE(list->getMonsters(ROOM_SPA, MONSTER_TYPE_DOUDOU_8), nullptr);
  EXPECT_EQ(list->getMonster(ROOM_SPA, MONSTER_TYPE_DOUDOU_8, 1), second);
  EXPECT_FLOAT_EQ(second->pos.x, 30);

  // A record that is gone already, or none, changes nothing.
  list->removeMonster(first);
  list->removeMonster(nullptr);
  EXPECT_EQ(list->getMonster(ROOM_SPA, MONSTER_TYPE_DOUDOU_8, 1), second);

  // With the twin gone as well the group is empty, so the lookup changes from a record list to
  // null.
  list->removeMonster(second);
  EXPECT_EQ(list->getMonsters(ROOM_SPA, MONSTER_TYPE_DOUDOU_8), nullptr);
}

TEST_F(MonsterListTest, InitAppendsAndReleaseEmptiesEverything) {
  // A second fill does not replace the first: the 2 foam records become 4.
  list->initMonsterList(ConfigDataCenter::instance()->monster(0));
  EXPECT_EQ(list->getMonsters(ROOM_SPA, MONSTER_TYPE_PAOMO_0)->size(), 4u);
  // The list object itself stays usable after this; it only loses its contents.
  list->releaseMonsterList();
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(list->getMonsterType(ROOM_SPA), nullptr);
}

TEST_F(MonsterListTest, InitWithoutArgumentReadsTheBlemishFile) {
  MonsterList* fresh = new MonsterList();
  fresh->initMonsterList();
  EXPECT_EQ(countIn(*fresh->getMonsterType(ROOM_SPA)), 4u);
  // The fixture releases only its own list, so this one has to be released here.
  fresh->release();
}

}  // namespace
