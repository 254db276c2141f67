// The monkey on the real game, under the sanitizers in CI: a short run over
// several seeds. scripts/monkey runs one seed for as many events as asked
// (LAGOONA_MONKEY_SEED, LAGOONA_MONKEY_EVENTS).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Monkey.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

constexpr uint64_t kShortRunEvents = 5000;

class MonkeyTest : public GameScenario {
 protected:
  void playMonkey(uint32_t seed, uint64_t events) {
    // In the working folder: the process's temporary folder goes when it ends, even by a crash.
    const std::string kept =
        (std::filesystem::current_path() / ("monkey-seed-" + std::to_string(seed) + ".script")).string();
    std::printf("monkey seed %u, %llu events; replay script: %s\n", seed,
                static_cast<unsigned long long>(events), kept.c_str());
    monkey::Figures figures;
    std::string failure;
    bool ok = false;
    play([&](reef::AutomationDriver& driver) {
      monkey::Monkey player(driver, seed, {320, 480}, kept);
      ok = player.run(events);
      failure = player.failure();
      figures = player.figures();
    });
    std::printf("monkey seed %u: %llu events, %llu frames, %llu ways back, %.1f s (%.0f events/s)\n", seed,
                static_cast<unsigned long long>(figures.events),
                static_cast<unsigned long long>(figures.frames),
                static_cast<unsigned long long>(figures.wayBackChecks), figures.seconds,
                figures.seconds > 0 ? static_cast<double>(figures.events) / figures.seconds : 0.0);
    EXPECT_TRUE(ok) << "seed " << seed << ": " << failure << "\nreplay: " << kept;
    if (ok && !std::getenv("LAGOONA_MONKEY_KEEP")) std::remove(kept.c_str());
  }
};

class MonkeySeedTest : public MonkeyTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(MonkeySeedTest, ShortRun) { playMonkey(GetParam(), kShortRunEvents); }

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeedTest, ::testing::Values(1u, 2u, 3u, 4u));

TEST_F(MonkeyTest, LongRun) {
  const char* seed = std::getenv("LAGOONA_MONKEY_SEED");
  const char* events = std::getenv("LAGOONA_MONKEY_EVENTS");
  if (!seed || !events) GTEST_SKIP() << "scripts/monkey SEED EVENTS runs this";
  playMonkey(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)), std::strtoull(events, nullptr, 10));
}

}  // namespace
}  // namespace scenario
