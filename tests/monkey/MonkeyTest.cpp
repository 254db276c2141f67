// The monkey on the real game, under the sanitizers in CI: a short run over
// several seeds and screen sizes. scripts/monkey runs one seed for as many
// events as asked (LAGOONA_MONKEY_SEED, LAGOONA_MONKEY_EVENTS, and
// LAGOONA_MONKEY_SIZE as WIDTHxHEIGHT).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Monkey.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

constexpr uint64_t kShortRunEvents = 5000;

struct Size {
  int width, height;
};

// Odd seeds start from a save with every room open and gold to spend, so
// that the shops, refills and rewards of every room come within reach; even
// seeds start from nothing, as a first launch.
constexpr const char* kOpenHouseSave = R"({"version": 1, "values": {
  "TotalGoldSum": {"int": 3000}, "CurrHouseID": {"int": 174},
  "MakeupLock": {"bool": true}, "CameraLock": {"bool": true}}})";

class MonkeyTest : public GameScenario {
 protected:
  void playMonkey(uint32_t seed, uint64_t events, Size size) {
    // In the working folder: the process's temporary folder goes when it ends, even by a crash.
    const std::string kept =
        (std::filesystem::current_path() / ("monkey-seed-" + std::to_string(seed) + ".script")).string();
    const bool openHouse = seed % 2 == 1;
    if (openHouse) std::ofstream(dataDir() + "/settings.json") << kOpenHouseSave;
    std::printf("monkey seed %u, %llu events at %dx%d from %s; replay script: %s\n", seed,
                static_cast<unsigned long long>(events), size.width, size.height,
                openHouse ? "an open house" : "a first launch", kept.c_str());
    setScreen(size.width, size.height);
    monkey::Figures figures;
    std::string failure;
    bool ok = false;
    play([&](reef::AutomationDriver& driver) {
      auto* player = new monkey::Monkey(
          driver, seed, {static_cast<float>(size.width), static_cast<float>(size.height)}, kept);
      ok = player->run(events);
      failure = player->failure();
      figures = player->figures();
      player->release();
    });
    std::printf("monkey seed %u: %s\n", seed, monkey::summary(figures).c_str());
    EXPECT_TRUE(ok) << "seed " << seed << ": " << failure << "\nreplay: " << kept;
    if (ok && !std::getenv("LAGOONA_MONKEY_KEEP")) std::remove(kept.c_str());
  }
};

struct ShortRun {
  uint32_t seed;
  Size size;
};

void PrintTo(const ShortRun& run, std::ostream* out) { *out << run.seed; }

class MonkeySeedTest : public MonkeyTest, public ::testing::WithParamInterface<ShortRun> {};

TEST_P(MonkeySeedTest, ShortRun) { playMonkey(GetParam().seed, kShortRunEvents, GetParam().size); }

// Four seeds, 20,000 events in all, at the four sizes of the long runs.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeedTest,
                         ::testing::Values(ShortRun{1, {320, 480}}, ShortRun{2, {640, 960}},
                                           ShortRun{3, {750, 1334}}, ShortRun{4, {1536, 2048}}));

TEST_F(MonkeyTest, LongRun) {
  const char* seed = std::getenv("LAGOONA_MONKEY_SEED");
  const char* events = std::getenv("LAGOONA_MONKEY_EVENTS");
  if (!seed || !events) GTEST_SKIP() << "scripts/monkey SEED EVENTS runs this";
  Size size{320, 480};
  if (const char* text = std::getenv("LAGOONA_MONKEY_SIZE")) {
    if (std::sscanf(text, "%dx%d", &size.width, &size.height) != 2 || size.width < 1 || size.height < 1) {
      FAIL() << "LAGOONA_MONKEY_SIZE is WIDTHxHEIGHT, not " << text;
    }
  }
  playMonkey(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)), std::strtoull(events, nullptr, 10),
             size);
}

}  // namespace
}  // namespace scenario
