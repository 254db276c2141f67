/*
 * Checks that gold and what it buys change together, in memory and in the saved profile. Each test
 * starts from a fixture profile with 100 gold, acts through Player, then compares three views: the
 * player's fields, the store read back from disk, and the totals posted to an observer. The last
 * test does the same across processes: a child buys until it is killed, and the parent adds up
 * what was saved.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "Entity/Player.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "game/GameTestSupport.h"

namespace {

class EconomyTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    useFixture("profile");
    player = EntityMgr::instance()->createPlayer();
    // The callback captures this fixture, so TearDown has to remove it before the fixture goes
    // away. A payload of another type is recorded as -999, which matches no expected total.
    notify::observe(&observer, notify::kGoldChanged, [this](reef::Ref* object) {
      auto* total = dynamic_cast<reef::IntegerObject*>(object);
      posted.push_back(total ? total->value() : -999);
    });
  }
  void TearDown() override {
    reef::NotificationCenter::instance().removeAllObservers(&observer);
    GameDataTest::TearDown();
  }

  Player* player = nullptr;
  reef::Ref observer;
  std::vector<int> posted;
};

TEST_F(EconomyTest, SpendAndEarnSaveAtOnceAndPostTheNewTotal) {
  struct Case {
    const char* what;
    bool spend;
    int amount;
    bool accepted;
    int goldAfter;
  };
  // The rows run in order on one player, each starting from the gold the row before left: 100, 70,
  // 0, 0, 45 and so on. Spending 0 and earning -5 are refused like a spend that is too large.
  const Case cases[] = {
      {"spend part", true, 30, true, 70},          {"spend all that is left", true, 70, true, 0},
      {"spend with none left", true, 1, false, 0}, {"earn", false, 45, true, 45},
      {"spend one too many", true, 46, false, 45}, {"spend nothing", true, 0, false, 45},
      {"earn nothing", false, -5, false, 45},
  };
  ASSERT_EQ(player->totalGold, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    posted.clear();
    // The result of earnGold isn't used; an earn counts as accepted when its amount is above zero.
    const bool accepted = c.spend ? player->spendGold(c.amount) : (player->earnGold(c.amount), c.amount > 0);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(player->totalGold, c.goldAfter);
    EXPECT_EQ(storeOnDisk()->getInteger(Player::kTotalGoldKey, -1), c.goldAfter);
    // An accepted change posts exactly one total, and a refused one posts nothing.
    EXPECT_EQ(posted, c.accepted ? std::vector<int>{c.goldAfter} : std::vector<int>{});
  }
}

TEST_F(EconomyTest, BuyingAnEntryTakesExactlyItsPriceOnceAndNeverWhenShort) {
  // One gold short, 101 against 100: the entry stays locked, the gold stays whole and nothing is
  // posted.
  EXPECT_FALSE(player->buySubMenuItem(175, 101));
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(175));
  EXPECT_EQ(player->totalGold, 100);
  EXPECT_TRUE(posted.empty());

  EXPECT_TRUE(player->buySubMenuItem(175, 100));
  EXPECT_EQ(player->totalGold, 0);
  EXPECT_EQ(posted, std::vector<int>{0});
  auto saved = storeOnDisk();
  EXPECT_TRUE(saved->getBool("SubmenuItem175", false));
  EXPECT_EQ(saved->getInteger(Player::kTotalGoldKey, -1), 0);

  player->earnGold(50);
  EXPECT_FALSE(player->buySubMenuItem(175, 10)) << "an owned entry is never paid twice";
  EXPECT_EQ(player->totalGold, 50);
}

TEST_F(EconomyTest, ConsumablesAreBoughtByUnitWithTheirGold) {
  EXPECT_TRUE(player->buyConsumable(ITEM_TYPE_XIFAYE, 2, 40));
  // The fixture holds 5 units, so buying 2 gives 7. The 40 is the price of the whole purchase, not
  // of each unit: 100 - 40 leaves 60.
  EXPECT_EQ(player->shampooCount, 7);
  EXPECT_EQ(player->totalGold, 60);
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kShampooKey, -1), 7);

  EXPECT_FALSE(player->buyConsumable(ITEM_TYPE_HUFASU, 1, 61));
  EXPECT_EQ(player->conditionerCount, 3);
  EXPECT_FALSE(player->buyConsumable(5, 1, 1)) << "tool 5 has no consumable";
  EXPECT_EQ(player->totalGold, 60);
  // Only tool 5 logs this line. The refusal for want of gold just before it does not.
  EXPECT_EQ(game_testing::errorLinesMentioning("no consumable"), 1u);
}

// A child buys entries and refills in a loop from a known gold stock and is
// killed at random moments. Whatever the moment, the saved gold plus the price
// of what is saved as owned or bought must equal the stock: never gold gone
// without the entry, never an entry without its gold.
TEST_F(EconomyTest, APurchaseSurvivesAKillWholeOrNotAtAll) {
  const unsigned seed = std::random_device{}();
  // The seed is new on each run, so it is added to any failure message to let the same delays be
  // drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killDelayMicroseconds(0, 4000);
  constexpr int kStock = 1000000;
  constexpr int kFirstEntry = 10000;
  // Prices run from 3 to 9 and differ between neighbouring entries, so a mix-up of entries is
  // likely to upset the sum.
  const auto priceOf = [](int entry) { return 3 + entry % 7; };
  constexpr int kUnitPrice = 11;

  player->earnGold(kStock - player->totalGold);
  const int startShampoo = player->shampooCount;
  ASSERT_EQ(player->totalGold, kStock);
  for (int run = 0; run < 25; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Player* again = restart();
      for (int entry = kFirstEntry;; ++entry) {
        // Entries saved by earlier runs are skipped, so each child goes on where the last one was
        // killed.
        if (again->GetSubMenuItemStatusByID(entry)) continue;
        // Leaves with _exit so that the forked copy of the test runner does no clean-up of its
        // own. The codes 3 and 4 tell which purchase was refused.
        if (!again->buySubMenuItem(entry, priceOf(entry))) ::_exit(3);
        if (!again->buyConsumable(ITEM_TYPE_XIFAYE, 1, kUnitPrice)) ::_exit(4);
      }
    }
    ::usleep(killDelayMicroseconds(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The wait has ended, so the child can write no more before the store is read. A child that
    // left by itself, with 3 or 4, fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run << " status " << status;

    auto saved = storeOnDisk();
    int spent = 0;
    // Entries are bought in rising order without gaps, so the first one not saved ends the count.
    for (int entry = kFirstEntry; saved->getBool("SubmenuItem" + std::to_string(entry), false); ++entry) {
      spent += priceOf(entry);
    }
    // Covers all runs so far, since the stock is never topped up. With entries 10000 and 10001 and
    // one unit saved, spent is 7 + 8 + 11 = 26, and the saved gold must be 999974. A stock that
    // was never saved counts as no units bought.
    spent += (saved->getInteger(Player::kShampooKey, startShampoo) - startShampoo) * kUnitPrice;
    EXPECT_EQ(saved->getInteger(Player::kTotalGoldKey, -1) + spent, kStock) << "run " << run;
  }
}

}  // namespace
