// The customers' requests on the shipped pools: a new mission never repeats
// the customer, the room or the entry of the one before, its entry comes
// from the customer's pool for its room by weight, and a pool without
// another entry gives no request instead of drawing for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "GUI/MissionDraw.h"
#include "Support/SupRandom.h"
#include "game/GameTestSupport.h"

namespace {

// Draws missions from a real Player and checks them against the same pools the draw uses, with
// weightedPool as the reference. Most tests hand MissionDraw::next the mission before, and two of
// them feed each result into the following draw. The base set-up and the resource root come before
// createPlayer, and the fixed seed makes each run draw the same sequence.
class MissionDrawTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    useResourceRoot(assets ? assets : "");
    player = EntityMgr::instance()->createPlayer();
    sup::SupRandom::seed(3);
  }
  Player* player = nullptr;
};

TEST_F(MissionDrawTest, TwoMissionsInARowNeverShareCustomerRoomOrEntry) {
  // Room and entry -1 match no real one, so the first draw is only kept from customer 0.
  Mission previous{0, -1, -1};  // the first opening's customer, no mission yet
  for (int visit = 0; visit < 500; ++visit) {
    const Mission mission = MissionDraw::next(*player, previous);
    ASSERT_NE(mission.customer, previous.customer) << visit;
    ASSERT_NE(mission.room, previous.room) << visit;
    ASSERT_NE(mission.item, previous.item) << visit;
    ASSERT_GE(mission.item, 0) << visit;
    const std::vector<int> pool = MissionDraw::weightedPool(*player, mission.customer, mission.room);
    ASSERT_NE(std::find(pool.begin(), pool.end(), mission.item), pool.end()) << "from its customer's pool";
    EXPECT_EQ(player->getItemSubMenuList()->getItemSubMenuByID(mission.item)->room, mission.room)
        << "entry " << mission.item << " belongs to the room it is asked for in";
    // Each result becomes the next draw's predecessor, so 500 draws check 500 neighbouring pairs,
    // the first against the starting value.
    previous = mission;
  }
}

TEST_F(MissionDrawTest, EveryCustomerAndRoomComesUp) {
  std::map<int, int> customers, rooms;
  Mission previous;
  for (int visit = 0; visit < 300; ++visit) {
    previous = MissionDraw::next(*player, previous);
    ++customers[previous.customer];
    ++rooms[previous.room];
  }
  // The map keys are the distinct ids drawn, so the size counts different customers, not visits.
  EXPECT_EQ(customers.size(), 3u);
  EXPECT_EQ(rooms.size(), 3u);
}

TEST_F(MissionDrawTest, EntriesComeAsOftenAsTheirWeight) {
  const std::vector<int> pool = MissionDraw::weightedPool(*player, 0, 0);
  ASSERT_FALSE(pool.empty());
  for (int id : {1, 2, 3, 5, 6}) {
    const int weight = player->getItemSubMenuList()->getItemSubMenuByID(id)->weight;
    // An entry of weight 3 must stand three times in the pool; a weight of zero or below means it
    // must be absent.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), id), std::max(weight, 0)) << id;
  }
}

TEST_F(MissionDrawTest, APoolWithOnlyTheLastEntryGivesNoRequest) {
  // Each pool here is either just entry 1 or empty, and the previous entry passed below is 1 each
  // time, so no customer has anything left to ask for.
  writeConfig("RandomData.json",
              R"([{"ID": 0, "SpaPool": "{1}", "MakeupPool": "{1}", "DressPool": "{1}", "LuckyPool": "{}"},
                                     {"ID": 1, "SpaPool": "{1}", "MakeupPool": "{1}", "DressPool": "{1}", "LuckyPool": "{}"},
                                     {"ID": 2, "SpaPool": "{}", "MakeupPool": "{}", "DressPool": "{}", "LuckyPool": "{}"}])");
  writeConfig("ItemSubMenu.json", R"([{"ID": 1, "Weight": 2, "Room": 0}])");
  useResourceRoot(temp.path());
  // The configuration must be written and the root switched before restart(), whose player is the
  // one to use from here on.
  Player* fixture = restart();
  reef::clearErrorLines();
  for (int visit = 0; visit < 30; ++visit) {
    const Mission mission = MissionDraw::next(*fixture, {visit % 3, visit % 3, 1});
    EXPECT_EQ(mission.item, -1);
  }
  // Thirty failed draws must give thirty lines, one per draw; the lines were cleared before the
  // loop so that loading adds none.
  EXPECT_EQ(game_testing::errorLinesMentioning("no request this time"), 30u);
}

}  // namespace
