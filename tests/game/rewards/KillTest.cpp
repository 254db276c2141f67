// Rewards survive a kill: a child process plays room results and lucky
// draws without end and is killed with SIGKILL at a random moment. On the
// next launch the saved gold is the gold before plus every reward decided
// before the kill, never a part of one (coins still in the air included),
// and every item won is owned.
//
// The child is this test binary again, running the disabled test below on
// the parent's settings file; it writes what it decides to a journal file
// (one line per write(2), which a kill cannot tear).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "GUI/FormTable.h"
#include "GUI/Game/GameForm.h"
#include "GUI/UILuckyForm.h"
#include "Support/Notifications.h"
#include "Support/SupRandom.h"
#include "engine/base/TempFolder.h"
#include "game/rewards/RewardsTest.h"

namespace rewards_test {
namespace {

constexpr const char* kSettingsEnv = "LAGOONA_KILL_SETTINGS";
constexpr const char* kJournalEnv = "LAGOONA_KILL_JOURNAL";
constexpr const char* kSeedEnv = "LAGOONA_KILL_SEED";

class ResultRoomForm : public GameForm {
 public:
  ResultRoomForm() : GameForm(WINDOW_SPA) {}
};

class RewardsUnderKillChild : public RewardsTest {
 protected:
  void SetUp() override {
    if (!std::getenv(kSettingsEnv) || !std::getenv(kJournalEnv))
      GTEST_SKIP() << "only run by RewardsUnderKill";
    RewardsTest::SetUp();
    journal_ = ::open(std::getenv(kJournalEnv), O_WRONLY | O_APPEND | O_CREAT, 0644);
  }
  void TearDown() override {
    if (journal_ >= 0) ::close(journal_);
    RewardsTest::TearDown();
  }
  std::string settingsFile() const override { return std::getenv(kSettingsEnv); }

  void note(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(journal_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // One room's end: tools worth 1 to 16, doubled now and then; the coins fly.
  void playResult(std::mt19937& random) {
    auto* form = new ResultRoomForm();
    ASSERT_TRUE(form->init());
    form->autorelease();
    runningScene()->addChild(form, 3);
    int worth = 0;
    for (int type = 0; type < 8; ++type) {
      const auto use = static_cast<EItemUseType>(std::uniform_int_distribution<int>(0, 2)(random));
      player()->setItemUse(type, use);
      const Item* tool = player()->getItemList()->getItemByID(type);
      worth += use == ITEM_USE_PART ? tool->coinUsed : use == ITEM_USE_DONE ? tool->coinCompleted : 0;
    }
    player()->missionItemApplied = random() % 2;
    if (player()->missionItemApplied) worth *= 2;
    note("deciding " + std::to_string(player()->totalGold + worth));
    form->ShowJiesuanForm();
    note("saved " + std::to_string(player()->totalGold));
    wait(player()->missionItemApplied ? 6.0f : 3.0f);
    form->removeFromParent(true);
  }

  // One lucky draw: a chest tapped, the reveal, then closed.
  void playLuckyDraw(std::mt19937& random) {
    auto* lucky = new UILuckyForm();
    ASSERT_TRUE(lucky->init());
    lucky->autorelease();
    runningScene()->addChild(lucky, formOrder(WINDOW_LUCKY));
    runFrames(2);
    note("drawing " + std::to_string(player()->totalGold));
    lucky->ActionLuckySpecial(1 + static_cast<int>(random() % 4));
    const LuckyPrize* prize = lucky->getChosenPrize();
    ASSERT_NE(prize, nullptr);
    if (prize->kind == LuckyPrize::kItem) note("item " + std::to_string(prize->value));
    note("saved " + std::to_string(player()->totalGold));
    wait(2.5f);
    notify::post(notify::kRemoveLuckyDraw);
    runFrames(1);
  }

  int journal_ = -1;
};

TEST_F(RewardsUnderKillChild, DISABLED_PlaysRewardsUntilKilled) {
  const char* seed = std::getenv(kSeedEnv);
  std::mt19937 random(seed ? std::atoi(seed) : 1);
  sup::SupRandom::seed(random());
  goTo(SCENE_GAME);
  note("start " + std::to_string(player()->totalGold));
  for (int round = 0; round < 1000; ++round) {
    playResult(random);
    playLuckyDraw(random);
  }
}

// What the journal says the settings file may hold after the kill.
struct Expectation {
  int saved = -1;            // the last total saved
  int pendingResult = -1;    // a result decided, maybe saved before the kill
  bool pendingDraw = false;  // a chest tapped, its prize maybe saved
  std::vector<int> items;    // items won and saved
  int rounds = 0;
};

Expectation readJournal(const std::string& path) {
  Expectation expected;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    int value = 0;
    words >> word >> value;
    if (word == "start" || word == "saved") {
      expected.saved = value;
      expected.pendingResult = -1;
      expected.pendingDraw = false;
      expected.rounds += word == "saved";
    } else if (word == "deciding") {
      expected.pendingResult = value;
    } else if (word == "drawing") {
      expected.pendingDraw = true;
    } else if (word == "item") {
      expected.items.push_back(value);
    }
  }
  return expected;
}

TEST(RewardsUnderKill, SavedGoldIsTheGoldBeforePlusEveryRewardDecided) {
  std::mt19937 random(20261225);
  int totalRounds = 0;
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    reef::testing::TempFolder folder;
    const std::string settings = folder.file("settings.json");
    const std::string journal = folder.file("journal.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(kSettingsEnv, settings.c_str(), 1);
      setenv(kJournalEnv, journal.c_str(), 1);
      setenv(kSeedEnv, std::to_string(run + 1).c_str(), 1);
      const char* args[] = {"game_tests",
                            "--gtest_filter=RewardsUnderKillChild.DISABLED_PlaysRewardsUntilKilled",
                            "--gtest_also_run_disabled_tests", nullptr};
      execv("/proc/self/exe", const_cast<char* const*>(args));
      _exit(127);
    }
    // Wait for the game to start, then let it play for a random while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (readJournal(journal).saved < 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 4000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    const Expectation expected = readJournal(journal);
    ASSERT_GE(expected.saved, 0) << "the child never started";
    totalRounds += expected.rounds;
    reef::SettingsStore store;
    store.open(settings);
    const int gold = store.getInteger(Player::kTotalGoldKey, -1);
    const bool asSaved = gold == expected.saved;
    const bool resultLanded = expected.pendingResult >= 0 && gold == expected.pendingResult;
    const bool drawLanded =
        expected.pendingDraw && gold - expected.saved >= 40 && gold - expected.saved <= 300;
    EXPECT_TRUE(asSaved || resultLanded || drawLanded)
        << "gold on disk " << gold << ", last saved " << expected.saved << ", pending result "
        << expected.pendingResult << (expected.pendingDraw ? ", a draw pending" : "");
    for (int item : expected.items) {
      EXPECT_TRUE(store.getBool(Player::kSubMenuKeyPrefix + std::to_string(item), false)) << "item " << item;
    }
  }
  EXPECT_GT(totalRounds, 6) << "the kills should land during play, not before it";
}

}  // namespace
}  // namespace rewards_test
