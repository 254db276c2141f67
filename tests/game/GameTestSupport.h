// Shared set-up of the game tests: configuration files come from a fixture
// folder (or a temporary one), the settings store is a temporary file, and
// the game's singletons start fresh and are dropped afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "engine/base/TempFolder.h"

namespace game_testing {

// tests/game/fixtures/<name>, which holds res/Config/...
inline std::string fixtureRoot(const std::string& name) {
  return (std::filesystem::path(LAGOONA_SOURCE_DIR) / "tests/game/fixtures" / name).string();
}

inline size_t errorLinesMentioning(const std::string& text) {
  const auto& lines = reef::errorLines();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = files().resourceRoot();
    savedSearchPaths_ = files().searchPaths();
    files().setSearchPaths({});
    useResourceRoot(temp.path());
    reef::SettingsStore::instance().open(settingsPath());
    reef::clearErrorLines();
  }

  void TearDown() override {
    EntityMgr::destroyInstance();
    SaveManage::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::instance()->purgeAll();
    files().setResourceRoot(savedRoot_);
    files().setSearchPaths(savedSearchPaths_);
  }

  static reef::FileUtils& files() { return reef::FileUtils::instance(); }

  // Config files are then found as "<root>/res/Config/...".
  void useResourceRoot(const std::string& root) {
    files().setResourceRoot(root);
    JsonReader::instance()->purgeAll();
  }
  void useFixture(const std::string& name) { useResourceRoot(fixtureRoot(name)); }
  // The shipped configs: the built asset tree that LAGOONA_ASSETS names (false when it names none).
  bool useBuiltAssets() {
    const char* assets = std::getenv("LAGOONA_ASSETS");
    if (!assets || !*assets) return false;
    useResourceRoot(assets);
    return true;
  }

  // Writes `text` as <temp>/res/Config/<name>; use with the temporary root.
  void writeConfig(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(temp.path()) / "res" / "Config" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  std::string settingsPath() const { return temp.file("settings.json"); }

  // What a fresh launch would read back from the settings file.
  std::unique_ptr<reef::SettingsStore> storeOnDisk() const {
    auto store = std::make_unique<reef::SettingsStore>();
    store->open(settingsPath());
    return store;
  }

  // Ends the run (the profile saves its gold) and starts a new one on the
  // same settings file and configuration.
  Player* restart() {
    EntityMgr::destroyInstance();
    JsonReader::instance()->purgeAll();
    reef::SettingsStore::instance().open(settingsPath());
    return EntityMgr::instance()->createPlayer();
  }

  reef::testing::TempFolder temp;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace game_testing
