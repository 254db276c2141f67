// Start-up from the asset pack (build/assets.zip, read in place through one
// memory map) against the loose folder: the game launched headless to the
// title screen, and every asset file read through FileUtils. The pack's
// counters "pack_over_folder" are the ratios (below 1: the pack is quicker).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "base/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string folderRoot() {
  const char* env = std::getenv("LAGOONA_ASSETS");
  return fs::path(env && *env ? env : LAGOONA_ASSETS_DIR).lexically_normal().string();
}

std::string packRoot() { return folderRoot() + ".zip"; }

// Launch to the first frames of the title screen; wall milliseconds.
double launchToTitle(const std::string& root) {
  ::setenv("LAGOONA_ASSETS", root.c_str(), 1);
  const auto start = Clock::now();
  bench::playGame(640, 960, [](reef::AutomationDriver& driver) { driver.wait(3.2f); });
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_LaunchToTitle_PackOverFolder(benchmark::State& state) {
  const std::string folder = folderRoot(), pack = packRoot();
  if (!fs::is_regular_file(pack)) {
    state.SkipWithError("no asset pack; build the assets target");
    return;
  }
  double folderMs = 0, packMs = 0;
  bool packFirst = false;
  for (auto _ : state) {
    // Each goes first half of the time, so the page cache favours neither.
    if (packFirst) packMs += launchToTitle(pack);
    folderMs += launchToTitle(folder);
    if (!packFirst) packMs += launchToTitle(pack);
    packFirst = !packFirst;
  }
  ::setenv("LAGOONA_ASSETS", folder.c_str(), 1);
  const double runs = static_cast<double>(state.iterations());
  state.counters["folder_ms"] = folderMs / runs;
  state.counters["pack_ms"] = packMs / runs;
  state.counters["pack_over_folder"] = packMs / folderMs;
}
BENCHMARK(BM_LaunchToTitle_PackOverFolder)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// Every file of the tree found through the search path and read, as loaders do.
double readEveryAsset(const std::vector<std::string>& names, const std::string& root, size_t& bytes) {
  reef::FileUtils& files = reef::FileUtils::instance();
  files.setResourceRoot(root);
  const auto start = Clock::now();
  bytes = 0;
  for (const std::string& name : names) {
    if (const auto data = files.readInPlace(name)) bytes += data->size();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_ReadEveryAsset_PackOverFolder(benchmark::State& state) {
  const std::string folder = folderRoot(), pack = packRoot();
  if (!fs::is_regular_file(pack)) {
    state.SkipWithError("no asset pack; build the assets target");
    return;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder + "/res")) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  reef::FileUtils& files = reef::FileUtils::instance();
  const std::string savedRoot = files.resourceRoot();
  double folderMs = 0, packMs = 0;
  size_t folderBytes = 0, packBytes = 0;
  for (auto _ : state) {
    folderMs += readEveryAsset(names, folder, folderBytes);
    packMs += readEveryAsset(names, pack, packBytes);
  }
  files.setResourceRoot(savedRoot);
  if (folderBytes != packBytes) state.SkipWithError("the pack holds other bytes than the folder");
  const double runs = static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(names.size());
  state.counters["folder_ms"] = folderMs / runs;
  state.counters["pack_ms"] = packMs / runs;
  state.counters["pack_over_folder"] = packMs / folderMs;
}
BENCHMARK(BM_ReadEveryAsset_PackOverFolder)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
