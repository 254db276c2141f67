// The house shop's rules on the shipped houses, and its purchases and house
// changes surviving a kill at any moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <random>
#include <string>

#include "Entity/ItemSubMenu.h"
#include "GUI/HouseShop.h"
#include "game/GameTestSupport.h"

namespace {

using Card = HouseShop::Card;
using Choice = HouseShop::Choice;

// The player starts each test living in HouseShop::kFirstHouse; the skip in SetUp() keeps a test
// body from running with a null player when there are no assets to read houses from.
class HouseShopTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    if (!useBuiltAssets()) GTEST_SKIP() << "LAGOONA_ASSETS is not set";
    player = EntityMgr::instance()->createPlayer();
    player->saveCurrHouseID(HouseShop::kFirstHouse);
  }

  // The id must be a house with a record, because the result is dereferenced at once.
  int priceOf(int id) const { return HouseShop::record(*player, id)->price; }

  Player* player = nullptr;
};

TEST_F(HouseShopTest, EachHouseShowsAndAnswersAsItsLockSays) {
  struct Case {
    int id;
    bool owned;
    Card card;
    Choice choice;
  };
  // The cases run in order on one player, and each overwrites the owned flag of its house. House
  // 174 answers AlreadyHome without being owned, because SetUp() made it the current house.
  const Case cases[] = {
      {174, false, Card::Open, Choice::AlreadyHome},           // free, the current house
      {175, false, Card::NotYetGiven, Choice::ShowUnlockTip},  // Lock -1 before the first photo
      {175, true, Card::Open, Choice::MoveIn},                 // ... and once given
      {176, false, Card::ForSale, Choice::AskToBuy},           // Lock 2
      {176, true, Card::Open, Choice::MoveIn},
      {179, false, Card::Unavailable, Choice::Nothing},  // Lock 3
      {179, true, Card::Unavailable, Choice::Nothing},   // covered whatever the save says
  };
  for (const Case& c : cases) {
    player->SetSubMenuItemStatusByID(c.id, c.owned);
    EXPECT_EQ(HouseShop::card(*player, c.id), c.card) << c.id << (c.owned ? " owned" : "");
    EXPECT_EQ(HouseShop::choose(*player, c.id), c.choice) << c.id << (c.owned ? " owned" : "");
  }
  // Only card() is called with 181, so the log holds exactly one line about it.
  EXPECT_EQ(HouseShop::card(*player, 181), Card::Unavailable) << "not a house";
  EXPECT_EQ(game_testing::errorLinesMentioning("181 is not a configured house"), 1u);
}

TEST_F(HouseShopTest, BuyingTakesExactlyThePriceOnceAndMovingInNeedsAnOpenHouse) {
  const int price = priceOf(176);
  // Brings the gold to the price exactly, so the purchase must leave 0 and a second charge could
  // not go unnoticed.
  player->earnGold(price - player->totalGold);
  EXPECT_FALSE(HouseShop::moveIn(*player, 176)) << "not owned yet";
  EXPECT_TRUE(HouseShop::buy(*player, 176));
  EXPECT_EQ(player->totalGold, 0);
  EXPECT_FALSE(HouseShop::buy(*player, 176)) << "owned already";
  EXPECT_FALSE(HouseShop::buy(*player, 175)) << "given, never sold";
  EXPECT_TRUE(HouseShop::moveIn(*player, 176));
  EXPECT_FALSE(HouseShop::moveIn(*player, 176)) << "already home";
  EXPECT_FALSE(HouseShop::moveIn(*player, 180)) << "not available";
  // Reads back what was really saved. The defaults -1 and false differ from the expected values,
  // so a missing key fails too.
  auto saved = storeOnDisk();
  EXPECT_EQ(saved->getInteger(Player::kCurrHouseKey, -1), 176);
  EXPECT_EQ(saved->getInteger(Player::kTotalGoldKey, -1), 0);
  EXPECT_TRUE(saved->getBool("SubmenuItem176", false));

  // The gold is 0 after the first purchase, so this leaves one less than the price. A refused
  // purchase must change neither the gold nor the ownership.
  player->earnGold(priceOf(177) - 1);
  EXPECT_FALSE(HouseShop::buy(*player, 177)) << "one gold short";
  EXPECT_EQ(player->totalGold, priceOf(177) - 1);
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(177));
}

// A child buys and changes houses at random as the shop would, and is killed
// at random moments. After every kill the saved profile is read back as a
// new launch would: its gold plus the prices of the owned houses is always
// the stock it started from, and its house is one it may live in.
TEST_F(HouseShopTest, BuyingAndMovingSurviveAKillAtAnyMoment) {
  // The seed is new each time and printed with a failure. It fixes the delays and the child's
  // moves, though not the exact point at which the kill lands.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killDelayMicroseconds(0, 6000);
  std::map<int, int> prices;
  for (int id : HouseShop::kHouseIds) prices[id] = priceOf(id);
  // Enough to buy 176, 177 and 178 with 150 left over.
  const int stock = prices[176] + prices[177] + prices[178] + 150;

  for (int run = 0; run < 30; ++run) {
    // Every run starts from the same state: no house owned, the first house as home, and the gold
    // equal to the stock, whether it was above or below before.
    for (int id : HouseShop::kHouseIds) player->SetSubMenuItemStatusByID(id, false);
    player->saveCurrHouseID(HouseShop::kFirstHouse);
    if (player->totalGold > stock) player->spendGold(player->totalGold - stock);
    player->earnGold(stock - player->totalGold);
    ASSERT_EQ(player->totalGold, stock);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed. It leaves by _exit alone, which skips the exit handlers
    // and buffered output inherited from the test process.
    if (child == 0) {
      Player* again = restart();
      std::mt19937 moves(seed + run);
      for (;;) {
        const int id = HouseShop::kHouseIds[moves() % HouseShop::kHouseIds.size()];
        switch (HouseShop::choose(*again, id)) {
          case Choice::AskToBuy:
            // A refusal counts as a failure only when the gold was enough; exit codes 3 and 4 tell
            // a failed purchase from a failed move.
            if (again->totalGold >= prices[id] && !HouseShop::buy(*again, id)) ::_exit(3);
            break;
          case Choice::MoveIn:
            if (!HouseShop::moveIn(*again, id)) ::_exit(4);
            break;
          default:
            break;
        }
      }
    }
    ::usleep(killDelayMicroseconds(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that left through _exit or died of another signal fails here, and its status is
    // printed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run << " status " << status;

    Player* reopened = restart();
    int owned = 0;
    for (int id : HouseShop::kHouseIds) {
      if (reopened->GetSubMenuItemStatusByID(id)) owned += prices[id];
    }
    // Gold taken without the house would make the sum too small by its price; a house given
    // without payment would make it too large.
    EXPECT_EQ(reopened->totalGold + owned, stock) << "run " << run;
    EXPECT_FALSE(reopened->GetSubMenuItemStatusByID(HouseShop::kGivenHouse))
        << "run " << run << ": never sold";
    const int home = reopened->currHouseId;
    // The first house needs no owned flag, as the free house 174 shows above.
    EXPECT_TRUE(home == HouseShop::kFirstHouse || reopened->GetSubMenuItemStatusByID(home))
        << "run " << run << ": lives in " << home;
    // The next run resets this player, so the fixture must point at the reopened one.
    player = reopened;
  }
}

}  // namespace
