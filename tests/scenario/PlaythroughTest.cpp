// The whole game in one run from a fresh profile (Playthrough.h), and the
// same run killed with SIGKILL at random moments and resumed each time on
// the same data folder: the saved gold and owned entries never fall behind
// what was decided, never run ahead of what was earned.
//
// The killed game is this test binary again, running the disabled test
// below on the parent's folder. With LAGOONA_SCREENSHOT_DIR (and
// LAGOONA_SCREENSHOT_SIZE=WxH) the run saves every screen (scripts/screenshots).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/TempFolder.h"
#include "scenario/Playthrough.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFolderEnv = "LAGOONA_PLAYTHROUGH_DIR";
constexpr const char* kKillsEnv = "LAGOONA_PLAYTHROUGH_KILLS";
constexpr const char* kSeedEnv = "LAGOONA_PLAYTHROUGH_SEED";
constexpr const char* kStepsEnv = "LAGOONA_PLAYTHROUGH_STEPS";
// The test suite kills twice in the steps up to the photo (the room
// results, the unlocks, the first photo's house); scripts/playthrough-kills
// runs 50 kills over the whole game.
constexpr int kSuiteKills = 2;
constexpr int kSuiteSteps = 6;

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// What the steps up to before `end` leave saved.
void expectPlayedTo(int end, const SavedState& state) {
  const auto reached = [end](const char* name) {
    for (int i = 0; i < end; ++i) {
      if (std::string(Playthrough::steps()[i].name) == name) return true;
    }
    return false;
  };
  EXPECT_EQ(state.makeupOpen, reached("spa"));
  EXPECT_EQ(state.photoOpen, reached("makeup"));
  EXPECT_EQ(state.owned.count(175) == 1, reached("photo")) << "the first photo's house";
  EXPECT_EQ(state.pictures >= 1, reached("photo"));
  EXPECT_EQ(state.owned.count(Playthrough::kHouseToBuy) == 1, reached("shop"));
  EXPECT_EQ(state.house, reached("shop") ? Playthrough::kHouseToBuy : Playthrough::kFirstHouse);
  EXPECT_GE(state.gold, 0);
}

// With LAGOONA_PLAYTHROUGH_STEPS=N only the first N steps (a short run).
TEST_F(Playthrough, AChildPlaysTheWholeGameFromAFreshProfile) {
  const int end =
      std::min(envInt(kStepsEnv, static_cast<int>(steps().size())), static_cast<int>(steps().size()));
  setLog(dataDir() + "/steps.log");
  const int exitCode = play([&](reef::AutomationDriver& driver) { playFrom(driver, 0, end); });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(log().nextStep(), end) << "every step ended";
  expectPlayedTo(end, saved());
  // Every step began where the one before ended.
  std::string previous;
  for (const StepLine& line : log().read()) {
    if (line.kind == "begin" && !previous.empty()) {
      EXPECT_EQ(line.state.text(), previous) << line.name;
    }
    if (line.kind == "end") previous = line.state.text();
  }
}

// Run only by PlaythroughUnderKill: the playthrough resumed at the first step its log has not ended.
TEST_F(Playthrough, DISABLED_ResumesAtTheFirstStepNotEnded) {
  const char* folder = std::getenv(kFolderEnv);
  if (!folder) {
    GTEST_SKIP() << "run by PlaythroughUnderKill";
  }
  useDataDir(std::string(folder) + "/data");
  setLog(std::string(folder) + "/steps.log");
  const int first = log().nextStep();
  const int end = envInt(kStepsEnv, static_cast<int>(steps().size()));
  play([&](reef::AutomationDriver& driver) { playFrom(driver, first, end); });
}

// Whether a state left by a kill is one the log allows: the state the
// interrupted step began with plus the changes of some of its first
// "expect" lines (a change either landed whole or not at all).
::testing::AssertionResult allowedByLog(const std::vector<StepLine>& lines, const SavedState& now) {
  size_t begin = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == "begin" || lines[i].kind == "end") begin = i;
  }
  if (begin == lines.size()) {
    return now.gold == Playthrough::kStartingGold && now.owned.empty()
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "nothing was played, yet " << now.text();
  }
  const SavedState& from = lines[begin].state;
  if (now.makeupOpen < from.makeupOpen || now.photoOpen < from.photoOpen || now.pictures < from.pictures)
    return ::testing::AssertionFailure() << "progress went back: " << from.text() << " -> " << now.text();
  if (now.house != from.house && now.house != Playthrough::kFirstHouse && !now.owned.count(now.house))
    return ::testing::AssertionFailure() << "moved into house " << now.house << ", not owned: " << now.text();
  for (int id : from.owned) {
    if (!now.owned.count(id))
      return ::testing::AssertionFailure() << "entry " << id << " was lost: " << now.text();
  }
  int goldMin = 0, goldMax = 0, anyEntries = 0;
  std::set<int> mayAdd;
  std::string tried;
  for (size_t i = begin;; ++i) {
    if (i > begin) {
      const StepLine& change = lines[i];
      goldMin += change.goldMin;
      goldMax += change.goldMax;
      if (change.ownedAdded > 0) mayAdd.insert(change.ownedAdded);
      anyEntries += change.ownedAdded < 0;
    }
    int unexpected = 0;
    for (int id : now.owned) unexpected += !from.owned.count(id) && !mayAdd.count(id);
    const bool goldFits = now.gold >= from.gold + goldMin && now.gold <= from.gold + goldMax;
    if (goldFits && unexpected <= anyEntries) return ::testing::AssertionSuccess();
    tried += " [" + std::to_string(from.gold + goldMin) + ", " + std::to_string(from.gold + goldMax) + "]";
    if (i + 1 == lines.size() || lines[i + 1].kind != "expect") break;
  }
  return ::testing::AssertionFailure() << "step " << lines[begin].name << " began with " << from.text()
                                       << "; after the kill " << now.text() << "; gold allowed" << tried;
}

std::string tailOf(const std::string& path, size_t bytes = 3000) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

TEST(PlaythroughUnderKill, ResumedAfterEveryKillTheSavedGoldAndEntriesStayWithinTheStepLog) {
  const int kills = envInt(kKillsEnv, kSuiteKills);
  const int end = std::min(envInt(kStepsEnv, std::getenv(kKillsEnv) ? 1000 : kSuiteSteps),
                           static_cast<int>(Playthrough::steps().size()));
  std::mt19937 random(static_cast<unsigned>(envInt(kSeedEnv, 20261225)));
  // How long each step takes, learnt from the launches that ended it; a step
  // not ended yet counts half as long again as the longest launch killed in it
  // lived, so that a long step is got past in the end.
  std::map<int, double> known, survived;
  const auto stepSeconds = [&](int step) {
    return known.count(step) ? known[step] : std::max(20.0, 1.5 * survived[step]);
  };
  // The kills are shared out evenly over the steps, the remainder to steps
  // drawn at random, so that short steps and the last ones get theirs too.
  std::vector<int> planned(end, kills / end);
  {
    std::vector<int> order(end);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < kills % end; ++i) ++planned[order[i]];
  }
  std::vector<int> landed(end + 1, 0);
  int killed = 0, passes = 0;
  const auto started = Clock::now();
  // A pass plays the game from a fresh profile to its end; passes follow one
  // another until every kill is spent.
  while (killed < kills || passes == 0) {
    SCOPED_TRACE("pass " + std::to_string(passes));
    ++passes;
    reef::testing::TempFolder folder;
    const std::string data = folder.path() + "/data";
    fs::create_directories(data);
    const StepLog log(folder.path() + "/steps.log");
    const std::string output = folder.path() + "/child.txt";
    const auto spawn = [&] {
      const pid_t child = fork();
      if (child == 0) {
        setenv(kFolderEnv, folder.path().c_str(), 1);
        setenv(kStepsEnv, std::to_string(end).c_str(), 1);
        unsetenv("LAGOONA_SCREENSHOT_DIR");
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 1);
        dup2(out, 2);
        const char* args[] = {"scenario_tests",
                              "--gtest_filter=Playthrough.DISABLED_ResumesAtTheFirstStepNotEnded",
                              "--gtest_also_run_disabled_tests", nullptr};
        execv("/proc/self/exe", const_cast<char* const*>(args));
        _exit(127);
      }
      return child;
    };
    // The "begin" lines of the log, or only those of one step.
    const auto begins = [&](int step = -1) {
      int count = 0;
      for (const StepLine& line : log.read())
        count += line.kind == "begin" && (step < 0 || line.step == step);
      return count;
    };
    const auto learn = [&] {
      long began = -1;
      int beganStep = -1;
      for (const StepLine& line : log.read()) {
        if (line.kind == "begin") began = line.millis, beganStep = line.step;
        if (line.kind == "end" && line.step == beganStep && began >= 0)
          known[line.step] = (line.millis - began) / 1000.0;
      }
    };

    // After each kill: the number of the next "begin" line, and what the kill left.
    std::vector<std::pair<int, SavedState>> leftByKills;
    bool finished = false;
    while (killed < kills && !finished) {
      SCOPED_TRACE("kill " + std::to_string(killed));
      // The next step from here that still has kills to take.
      int step = log.nextStep();
      while (step < end && planned[step] == 0) ++step;
      if (step == end) break;
      const int beginsBefore = begins(step);
      const pid_t child = spawn();
      ASSERT_GT(child, 0);
      // The moment: somewhere in that step, counted from its beginning.
      const double moment = std::uniform_real_distribution<double>(0.0, stepSeconds(step))(random);
      const auto deadline = Clock::now() + std::chrono::minutes(20);
      Clock::time_point killAt = Clock::time_point::max(), stepStarted = Clock::time_point::max();
      int status = 0;
      bool ended = false;
      while (Clock::now() < std::min(killAt, deadline)) {
        if (waitpid(child, &status, WNOHANG) == child) {
          ended = true;
          break;
        }
        if (killAt == Clock::time_point::max() && begins(step) > beginsBefore) {
          stepStarted = Clock::now();
          killAt = stepStarted + std::chrono::milliseconds(static_cast<long>(moment * 1000));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
      }
      ASSERT_FALSE(ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << "the game failed before its kill:\n"
          << tailOf(output);
      learn();
      if (ended) {
        finished = true;  // it played to the end before the moment came
        break;
      }
      ++killed;
      --planned[step];
      const int killedIn = log.nextStep();
      ++landed[std::min(killedIn, end)];
      if (stepStarted != Clock::time_point::max() && killedIn == step)
        survived[step] =
            std::max(survived[step], std::chrono::duration<double>(Clock::now() - stepStarted).count());
      const SavedState now = SavedState::read(data);
      ASSERT_TRUE(allowedByLog(log.read(), now)) << "after kill " << killed << " in step " << killedIn;
      std::printf("[ kill     ] %d in step %s, %.1f s after step %d began; %s\n", killed,
                  killedIn < end ? Playthrough::steps()[killedIn].name : "(all ended)", moment, step,
                  now.text().c_str());
      std::fflush(stdout);
      leftByKills.emplace_back(begins(), now);
    }

    if (!finished) {
      // The last launch plays to the end.
      const pid_t child = spawn();
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tailOf(output);
      learn();
    }
    EXPECT_EQ(log.nextStep(), end);
    expectPlayedTo(end, SavedState::read(data));
    // A resumed step begins with what the kill left on disk: the launch changed nothing.
    std::vector<SavedState> begun;
    for (const StepLine& line : log.read()) {
      if (line.kind == "begin") begun.push_back(line.state);
    }
    for (const auto& [index, left] : leftByKills) {
      ASSERT_LT(index, static_cast<int>(begun.size()));
      EXPECT_EQ(begun[index].gold, left.gold) << "begin " << index;
      EXPECT_EQ(begun[index].owned, left.owned) << "begin " << index;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("[ figures  ] %d kills in %d passes over %d steps, %.0f s in all; kills by step:", killed,
              passes, end, seconds);
  for (int step = 0; step <= end; ++step) {
    if (landed[step] > 0)
      std::printf(" %s %d", step < end ? Playthrough::steps()[step].name : "(all ended)", landed[step]);
  }
  std::printf("\n");
  EXPECT_EQ(killed, kills);
}

}  // namespace
}  // namespace scenario
