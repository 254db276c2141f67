// The consumable rule: Item.json's "Consumable" decides which tools take a
// refill at each start; the profile's three stocks hold the units.
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "game/GameTestSupport.h"

namespace {

class ConsumableTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // 0: a stock and the flag; 2: a stock, no flag; 5: the flag, no stock; 6: a flag that is no flag.
    writeConfig("Item.json", R"([{"ID": 0, "Consumable": 1}, {"ID": 2}, {"ID": 5, "Consumable": 1},
                                 {"ID": 6, "Consumable": 2}])");
    writeConfig("commonData.json", R"([{"ID": 1, "DefaultValue": 0}, {"ID": 2, "DefaultValue": 1},
                                       {"ID": 3, "DefaultValue": 3}, {"ID": 4, "DefaultValue": 4}])");
    player = EntityMgr::instance()->createPlayer();
  }

  Player* player = nullptr;
};

TEST_F(ConsumableTest, OnlyAFlaggedToolWithAStockTakesUnits) {
  EXPECT_EQ(game_testing::errorLinesMentioning("Consumable is 2"), 1u) << "tool 6: read as no consumable";
  struct Case {
    int tool;
    int Player::*stock;  // none: the tool has no stock
    int unitsBefore;
    bool startsFirst, startsSecond;
    int unitsAfter;
  };
  const Case cases[] = {
      {ITEM_TYPE_XIFAYE, &Player::shampooCount, 1, true, false, 0},
      {ITEM_TYPE_HUFASU, &Player::conditionerCount, 4, true, true, 4},  // not flagged: free
      {ITEM_TYPE_XIMIANNAI, &Player::faceWashCount, 3, true, true, 3},  // flag 2 is no flag
      {5, nullptr, 0, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    if (c.stock) {
      EXPECT_EQ(player->*c.stock, c.unitsBefore);
    }
    EXPECT_EQ(player->consumableUnits(c.tool), c.tool == ITEM_TYPE_XIFAYE ? c.unitsBefore : 0);
    EXPECT_EQ(player->useConsumable(c.tool), c.startsFirst);
    EXPECT_EQ(player->useConsumable(c.tool), c.startsSecond);
    if (c.stock) {
      EXPECT_EQ(player->*c.stock, c.unitsAfter);
    }
  }
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kShampooKey, -1), 0) << "the unit taken is saved at once";
  EXPECT_EQ(game_testing::errorLinesMentioning("keeps no stock"), 1u) << "tool 5: said once, used freely";
}

TEST_F(ConsumableTest, OnlyAFlaggedToolWithAStockCanBeRefilled) {
  player->earnGold(100);
  EXPECT_TRUE(player->buyConsumable(ITEM_TYPE_XIFAYE, 2, 10));
  EXPECT_EQ(player->shampooCount, 3);
  EXPECT_FALSE(player->buyConsumable(ITEM_TYPE_HUFASU, 1, 10));
  EXPECT_FALSE(player->buyConsumable(5, 1, 10));
  EXPECT_EQ(player->totalGold, 90);
}

}  // namespace
