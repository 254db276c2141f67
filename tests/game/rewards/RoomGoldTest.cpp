// The gold of a room visit, counted from the tools' use states alone.
#include <gtest/gtest.h>

#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/RoomResult.h"
#include "game/GameTestSupport.h"

namespace {

// Plays a visit by setting the use states of four tools on a player, then compares the gold
// counted with a table. The fixture writes its own three tools before it creates the player, so
// the sums rest on these prices and not on the shipped ones.
class RoomGoldTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    writeConfig("Item.json", R"([{"ID": 0, "Coin_C": 5, "Coin_DNC": 2}, {"ID": 7, "Coin_C": 3, "Coin_DNC": 1},
                                 {"ID": 49, "Coin_C": 10, "Coin_DNC": 4}])");
    player = EntityMgr::instance()->createPlayer();
  }

  Player* player = nullptr;
};

TEST_F(RoomGoldTest, CompletedAndUsedToolsPayTheirCoinsAndTheWishDoublesThem) {
  struct Case {
    EItemUseType tool0, tool7, tool49, tool3;  // tool 3 has no record
    bool wish;
    int gold;
  };
  // Third row: tool 0 partly used pays 2, tools 7 and 49 completed pay 3 and 10, and tool 3 pays
  // nothing for want of a record, so 15. The fourth row is the second with the wish: (5 + 1) * 2 =
  // 12.
  const Case cases[] = {
      {ITEM_USE_NONE, ITEM_USE_NONE, ITEM_USE_NONE, ITEM_USE_NONE, false, 0},
      {ITEM_USE_DONE, ITEM_USE_PART, ITEM_USE_NONE, ITEM_USE_NONE, false, 6},
      {ITEM_USE_PART, ITEM_USE_DONE, ITEM_USE_DONE, ITEM_USE_DONE, false, 15},
      {ITEM_USE_DONE, ITEM_USE_PART, ITEM_USE_NONE, ITEM_USE_NONE, true, 12},
      {ITEM_USE_NONE, ITEM_USE_NONE, ITEM_USE_NONE, ITEM_USE_DONE, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    player->setItemUse(0, c.tool0);
    player->setItemUse(7, c.tool7);
    player->setItemUse(49, c.tool49);
    player->setItemUse(3, c.tool3);
    player->missionItemApplied = c.wish;
    EXPECT_EQ(RoomResult::goldFor(*player), c.gold);
    // Counted once: a second count of the same visit earns nothing.
    EXPECT_EQ(RoomResult::goldFor(*player), 0);
    // The count clears the states, tool 3 included, which is why counting again gives 0.
    for (int type : {0, 3, 7, 49}) EXPECT_EQ(player->getItemUse(type), ITEM_USE_NONE);
  }
}

}  // namespace
