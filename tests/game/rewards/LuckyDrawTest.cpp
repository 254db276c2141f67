// The prize rules of the lucky draw on the shipped pool (24 prizes): the
// first draw of a life, the ordinary draw, owned and already won prizes,
// the gold of a player who has won everything, and saving a prize.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "Entity/Lucky.h"
#include "Entity/LuckyList.h"
#include "GUI/LuckyDraw.h"
#include "Support/SupRandom.h"
#include "game/rewards/RewardsTest.h"

namespace rewards_test {
namespace {

// Runs the draw's rules without any form: a test prepares the profile, calls next() and checks the
// prize. Drawing and saving are two steps: next() picks a prize and sets the first-draw flag in
// memory, and award() writes the prize and that flag to disk. Two kinds of id meet here, the
// pool's own Lucky id and the item id it leads to, and entryOf turns the first into the second.
// Tests of the ordinary draw call firstDrawDone first, or their first prize would come from the
// first-draw rule.
class LuckyDrawTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    // Both generators get a fixed seed, so the counts and ranges below give the same answer on
    // each run.
    sup::SupRandom::seed(7);
    std::srand(7);
  }

  // Needs an id of the pool, as the lookup is used without a null check; the first test shows that
  // 1 to 24 all exist.
  static int entryOf(int luckyId) { return player()->getLuckyList()->getLuckyByID(luckyId)->itemSubId; }
  static void own(int luckyId) { player()->grantSubMenuItem(entryOf(luckyId)); }
  static void ownWholePool() {
    for (int id = 1; id <= LuckyDraw(*player()).poolSize(); ++id) own(id);
  }
  static void firstDrawDone() { reef::SettingsStore::instance().setBool(Player::kLuckyOneKey, true); }
};

TEST_F(LuckyDrawTest, TheShippedPoolHoldsTwentyFourPrizes) {
  EXPECT_EQ(LuckyDraw(*player()).poolSize(), 24);
  for (int id = 1; id <= 24; ++id) ASSERT_NE(player()->getLuckyList()->getLuckyByID(id), nullptr) << id;
}

// A profile before its first draw and the prize expected from it. An expected id of 0 stands for
// gold, since real Lucky ids start at 1.
struct FirstDrawCase {
  const char* name;
  std::set<int> owned;  // Lucky ids owned before the draw
  int expectedLuckyId;  // 0: gold
};

class FirstDrawTest : public LuckyDrawTest, public ::testing::WithParamInterface<FirstDrawCase> {};

TEST_P(FirstDrawTest, GivesTheFirstPrizeNotOwnedOfIdsOneToNMinusOne) {
  const FirstDrawCase& c = GetParam();
  for (int id : c.owned) own(id);
  LuckyDraw draw(*player());
  const LuckyPrize prize = draw.next();
  if (c.expectedLuckyId == 0) {
    EXPECT_EQ(prize.kind, LuckyPrize::kGold);
    EXPECT_GE(prize.value, LuckyDraw::kGoldLow);
    EXPECT_LE(prize.value, LuckyDraw::kGoldHigh);
  } else {
    EXPECT_EQ(prize.kind, LuckyPrize::kItem);
    EXPECT_EQ(prize.luckyId, c.expectedLuckyId);
    // An item prize carries both ids: luckyId names the pool entry and value the item to be
    // granted.
    EXPECT_EQ(prize.value, entryOf(c.expectedLuckyId));
  }
  // The first draw is used up even when it gave gold.
  EXPECT_TRUE(reef::SettingsStore::instance().getBool(Player::kLuckyOneKey, false));
}

// Gives {1, ..., last}, so idsUpTo(22) leaves 23 and 24 unowned.
std::set<int> idsUpTo(int last) {
  std::set<int> ids;
  for (int id = 1; id <= last; ++id) ids.insert(id);
  return ids;
}

// With 22 owned the first free id is 23. With 23 owned only 24 is left, which the first draw never
// looks at, so it falls back to gold.
INSTANTIATE_TEST_SUITE_P(Cases, FirstDrawTest,
                         ::testing::Values(FirstDrawCase{"NothingOwned", {}, 1},
                                           FirstDrawCase{"FirstTwoOwned", {1, 2}, 3},
                                           FirstDrawCase{"AllButTheLastOwned", idsUpTo(22), 23},
                                           // The last prize of the pool is never the first-draw prize.
                                           FirstDrawCase{"OnlyTheLastLeft", idsUpTo(23), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyDrawTest, TheFirstDrawHappensOnceInALife) {
  LuckyDraw draw(*player());
  EXPECT_EQ(draw.next().luckyId, 1);
  // Later draws follow the ordinary rule: any prize of the pool.
  std::set<int> seen;
  // Nothing is awarded between the draws, so no prize becomes owned and the whole pool stays open.
  // If the first-draw rule still held, the set would contain only 1.
  for (int i = 0; i < 200; ++i) seen.insert(draw.next().luckyId);
  EXPECT_GT(seen.size(), 10u);
}

TEST_F(LuckyDrawTest, AnOwnedDrawnPrizeTurnsIntoFortyToSeventyGold) {
  firstDrawDone();
  ownWholePool();
  LuckyDraw draw(*player());
  // There are 31 possible amounts and 300 draws, so an even draw almost surely reaches both 40 and
  // 70; an end shut out by one would show up here.
  std::set<int> amounts;
  for (int i = 0; i < 300; ++i) {
    const LuckyPrize prize = draw.next();
    ASSERT_EQ(prize.kind, LuckyPrize::kGold);
    ASSERT_GE(prize.value, 40);
    ASSERT_LE(prize.value, 70);
    amounts.insert(prize.value);
  }
  EXPECT_TRUE(amounts.count(40) && amounts.count(70)) << "both ends can be drawn";
}

TEST_F(LuckyDrawTest, APrizeRecordedAsWonCountsAsOwned) {
  firstDrawDone();
  for (int id = 2; id <= 24; ++id) own(id);
  // Id 1 is the only prize not granted, so its win record alone must turn it into gold. One draw
  // in about 24 would pick it, and 100 draws make a missed check likely to show.
  player()->saveLuckyID(1);  // won once, then (say) the outfit was taken off the profile
  LuckyDraw draw(*player());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(draw.next().kind, LuckyPrize::kGold);
}

TEST_F(LuckyDrawTest, AfterEveryPrizeIsWonEveryDrawIsGoldInTiers) {
  firstDrawDone();
  // No prize is owned in this test. The stored count alone switches the draw to gold, so it is the
  // count that decides and not the list of owned items.
  reef::SettingsStore::instance().setInteger(Player::kLuckyCountKey, LuckyDraw::kAllWonCount);
  LuckyDraw draw(*player());
  int above70 = 0;
  for (int i = 0; i < 300; ++i) {
    const LuckyPrize prize = draw.next();
    ASSERT_EQ(prize.kind, LuckyPrize::kGold);
    ASSERT_GE(prize.value, 40);
    ASSERT_LE(prize.value, 300);
    above70 += prize.value > 70;
  }
  // A third of 300 is about 100, so 50 leaves a wide margin for chance.
  EXPECT_GT(above70, 50) << "about a third of the draws give the larger tiers";
}

TEST_F(LuckyDrawTest, AwardSavesTheItemAndRecordsItAsWon) {
  LuckyDraw draw(*player());
  const LuckyPrize prize = draw.next();
  ASSERT_EQ(prize.kind, LuckyPrize::kItem);
  // The flag is already true in memory at this point. Written on its own, it could use up the
  // first draw without the prize being saved.
  EXPECT_FALSE(storeOnDisk()->getBool(Player::kLuckyOneKey, false)) << "staged until the prize is saved";
  draw.award(prize);
  EXPECT_TRUE(ownedOnDisk(prize.value));
  EXPECT_TRUE(storeOnDisk()->getBool(Player::kLuckyOneKey, false)) << "written with the prize";
  // The win record has the Lucky id both in its key and as its value, so the default 0 can only
  // mean that no record was written.
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kLuckyKeyPrefix + std::to_string(prize.luckyId), 0),
            prize.luckyId);
  EXPECT_EQ(storeOnDisk()->getInteger(Player::kLuckyCountKey, 0), 1);
}

TEST_F(LuckyDrawTest, AwardSavesGoldExactlyOnce) {
  const int before = player()->totalGold;
  // The prize is built by hand with Lucky id 0, as gold belongs to no pool entry. Gold added twice
  // would give before + 90.
  LuckyDraw(*player()).award(LuckyPrize{LuckyPrize::kGold, 45, 0});
  EXPECT_EQ(player()->totalGold, before + 45);
  EXPECT_EQ(goldOnDisk(), before + 45);
}

}  // namespace
}  // namespace rewards_test
