// One settings flush of a store the size of a played game's (gold, switches,
// about a hundred owned items and unlocks): serialise, write the temporary
// file, fsync it, rename it over the file and fsync the folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/SettingsStore.h"

namespace {

void SettingsFlush(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("lagoona-bench-settings-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  reef::SettingsStore store;
  store.open((folder / "settings.json").string());
  store.setBool("IS_SOUND_ON", true);
  store.setBool("FirstPhoto", false);
  for (int i = 0; i < 100; ++i) store.setBool("ItemSubMenu_" + std::to_string(1000 + i), i % 3 == 0);
  for (int i = 0; i < 20; ++i) store.setInteger("Consumable_" + std::to_string(i), i * 2);
  store.setString("LastRoom", "spa");
  int gold = 100;
  for (auto _ : state) {
    store.setInteger("TotalGoldSum", ++gold);
    if (!store.flush()) state.SkipWithError("the flush failed");
  }
  state.counters["keys"] = static_cast<double>(store.keys().size());
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "settings.json"));
  fs::remove_all(folder);
}
BENCHMARK(SettingsFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
