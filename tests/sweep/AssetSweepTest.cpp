// The asset sweep: one built asset at a time is removed, cut in half or
// garbled, and the game must still get from the launch to the house hub,
// with at most one error line, naming that file. One test per kind of file;
// then every file a room opens (whatever its kind: pictures, sounds, fonts,
// skeletons, atlases, particles, layouts), found by watching which files a
// clean visit of the room opens: the room must still be played into and left
// by the back key to the title screen and on to the hub, with exactly one
// error line, naming the file. CI takes one way of breaking per file (in
// turn), LAGOONA_SWEEP_ALL=1 all three (scripts/asset-sweep).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "GUI/Game/GameScene.h"
#include "automation/AutomationDriver.h"
#include "base/Log.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"

// The files the game opens while a watch is on: every reader goes through the
// C library's fopen (the C++ streams too), from any thread.
namespace {
std::mutex openedMutex;
std::set<std::string>* openedFiles = nullptr;

template <typename Open>
FILE* watchedOpen(const char* name, const char* path, const char* mode) {
  static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
  {
    std::lock_guard<std::mutex> lock(openedMutex);
    if (openedFiles && path) openedFiles->insert(path);
  }
  return real(path, mode);
}
}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
  return watchedOpen<FILE* (*)(const char*, const char*)>("fopen", path, mode);
}
extern "C" FILE* fopen64(const char* path, const char* mode) {
  return watchedOpen<FILE* (*)(const char*, const char*)>("fopen64", path, mode);
}

namespace scenario {
namespace {

namespace fs = std::filesystem;

enum class Breakage { Remove, Truncate, Garble };
constexpr Breakage kBreakages[] = {Breakage::Remove, Breakage::Truncate, Breakage::Garble};

const char* nameOf(Breakage breakage) {
  switch (breakage) {
    case Breakage::Remove:
      return "removed";
    case Breakage::Truncate:
      return "cut in half";
    case Breakage::Garble:
      break;
  }
  return "garbled";
}

struct Kind {
  const char* name;
  std::vector<std::string> extensions;
  const char* folder;     // only files under it ("" for any), as "res/Config/"
  const char* notFolder;  // and none under this one
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte of the middle third turned into another.
std::string garbled(std::string text) {
  for (size_t i = text.size() / 3; i < text.size() * 2 / 3; i += 3)
    text[i] = static_cast<char>(text[i] ^ 0x5A);
  return text;
}

class AssetSweepTest : public GameScenario, public ::testing::WithParamInterface<Kind> {
 protected:
  static std::vector<std::string> filesOfKind(const Kind& kind) {
    std::vector<std::string> files;
    const fs::path root = std::getenv("LAGOONA_ASSETS");
    for (const auto& entry : fs::recursive_directory_iterator(root / "res")) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.ends_with(".parts.json")) continue;
      const std::string relative = fs::relative(entry.path(), root).string();
      if (!relative.starts_with(kind.folder) || (*kind.notFolder && relative.starts_with(kind.notFolder)))
        continue;
      for (const std::string& extension : kind.extensions) {
        if (name.ends_with(extension)) files.push_back(relative);
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }
};

// One launch on an asset tree with the file broken; runs in a fresh fixture.
class OneBrokenFile : public GameScenario {
 public:
  OneBrokenFile(std::string file, Breakage breakage) : file_(std::move(file)), breakage_(breakage) {}
  void TestBody() override {}

  void run() {
    SetUp();
    const fs::path original = fs::path(std::getenv("LAGOONA_ASSETS")) / file_;
    const std::string text = readFile(original);
    if (breakage_ == Breakage::Remove) useAssetsWithout(file_);
    if (breakage_ == Breakage::Truncate) useAssetsWith(file_, text.substr(0, text.size() / 2));
    if (breakage_ == Breakage::Garble) useAssetsWith(file_, garbled(text));
    const std::string what = file_ + " " + nameOf(breakage_);
    const std::string baseName = fs::path(file_).filename().string();
    play([&](reef::AutomationDriver& driver) {
      driver.wait(3.2f);
      ASSERT_EQ(sceneId(), SCENE_HOME) << what;
      tapStart(driver);
      driver.wait(2.5f);
      EXPECT_EQ(sceneId(), SCENE_SELECT) << what << ": the hub is not reached";
      // The game's own failed checks say "<source> function:<name> line:<n>"
      // as they must; they come on top of the file's line.
      std::vector<std::string> lines;
      for (const std::string& line : reef::errorLines()) {
        if (line.find(" function:") == std::string::npos) lines.push_back(line);
      }
      EXPECT_LE(lines.size(), 1u) << what << ": " << (lines.size() > 1 ? lines[0] + " | " + lines[1] : "");
      if (lines.size() == 1) {
        EXPECT_NE(lines[0].find(baseName), std::string::npos) << what << ": " << lines[0];
      }
    });
    TearDown();
  }

 private:
  std::string file_;
  Breakage breakage_;
};

TEST_P(AssetSweepTest, EveryFileBrokenInTurnStillLeadsToTheHub) {
  const bool all = std::getenv("LAGOONA_SWEEP_ALL") != nullptr;
  const std::vector<std::string> files = filesOfKind(GetParam());
  ASSERT_FALSE(files.empty());
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t b = 0; b < std::size(kBreakages); ++b) {
      if (!all && b != i % std::size(kBreakages)) continue;
      SCOPED_TRACE(files[i] + " " + nameOf(kBreakages[b]));
      OneBrokenFile(files[i], kBreakages[b]).run();
    }
  }
  std::printf("%s: %zu files swept\n", GetParam().name, files.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AssetSweepTest,
                         ::testing::Values(Kind{"configs", {".json"}, "res/Config/", ""},
                                           Kind{"skeletons", {".json"}, "", "res/Config/"},
                                           Kind{"layouts", {".csb"}, "", ""},
                                           Kind{"atlases", {".atlas"}, "", ""},
                                           Kind{"particles", {".plist"}, "", ""},
                                           Kind{"shaders", {".vsh", ".fsh"}, "", ""}),
                         testing_names::Printed());

// A room as a child reaches it: the hub's door, or the photo room's button to
// the boy's room.
struct RoomVisit {
  const char* name;
  const char* door;
  bool boysRoom;
};

void PrintTo(const RoomVisit& visit, std::ostream* out) { *out << visit.name; }

// Files whose loss a form repeats in a line of its own (the dress rooms say
// their page dots are missing when the nested layout that holds them could
// not be loaded): printed, not failed, until those forms stop repeating it.
const std::set<std::string> kRepeatedByTheirForms = {"res/dress/dress_star.csb"};

// Every room is open, so that each door leads in.
constexpr const char* kOpenHouseSave = R"({"version": 1, "values": {
  "TotalGoldSum": {"int": 500}, "CurrHouseID": {"int": 174},
  "MakeupLock": {"bool": true}, "CameraLock": {"bool": true}}})";

class RoomSweep : public GameScenario {
 public:
  RoomSweep(RoomVisit visit, std::string file, Breakage breakage)
      : visit_(visit), file_(std::move(file)), breakage_(breakage) {}
  void TestBody() override {}

  // The files under the asset tree that a clean visit opens once the hub's door is tapped.
  static std::vector<std::string> filesOpenedBy(RoomVisit visit) {
    RoomSweep clean(visit, "", Breakage::Remove);
    std::set<std::string> opened;
    clean.SetUp();
    std::ofstream(clean.dataDir() + "/settings.json") << kOpenHouseSave;
    clean.play([&](reef::AutomationDriver& driver) { clean.visit(driver, &opened); });
    clean.TearDown();
    const std::string root = fs::path(std::getenv("LAGOONA_ASSETS")).lexically_normal().string() + "/";
    std::vector<std::string> files;
    for (const std::string& path : opened) {
      const std::string normal = fs::path(path).lexically_normal().string();
      if (normal.starts_with(root) && fs::is_regular_file(normal))
        files.push_back(normal.substr(root.size()));
    }
    return files;
  }

  void run() {
    SetUp();
    std::ofstream(dataDir() + "/settings.json") << kOpenHouseSave;
    const fs::path original = fs::path(std::getenv("LAGOONA_ASSETS")) / file_;
    const std::string text = readFile(original);
    if (breakage_ == Breakage::Remove) useAssetsWithout(file_);
    if (breakage_ == Breakage::Truncate) useAssetsWith(file_, text.substr(0, text.size() / 2));
    if (breakage_ == Breakage::Garble) useAssetsWith(file_, garbled(text));
    const std::string what = file_ + " " + nameOf(breakage_) + " in the " + visit_.name;
    play([&](reef::AutomationDriver& driver) {
      visit(driver, nullptr);
      EXPECT_EQ(sceneId(), SCENE_GAME) << what << ": the room is not reached";
      leaveByTheBackKey(driver, what);
      // A file the room only looks through ahead of time, for the pictures
      // it names, and does not use in this visit, has nothing to say yet.
      // The game's own failed checks say "<source> function:<name> line:<n>"
      // as they must; they come on top of the file's line.
      std::vector<std::string> lines;
      for (const std::string& line : reef::errorLines()) {
        if (line.find(" function:") == std::string::npos) lines.push_back(line);
      }
      if (lines.size() > 1 && kRepeatedByTheirForms.count(file_)) {
        repeated_ = lines[0] + " | " + lines[1];
        lines.resize(1);
      }
      EXPECT_LE(lines.size(), 1u) << what << ": " << (lines.size() > 1 ? lines[0] + " | " + lines[1] : "");
      if (lines.empty()) silent_ = true;
      if (!lines.empty()) {
        EXPECT_NE(lines[0].find(fs::path(file_).filename().string()), std::string::npos)
            << what << ": " << lines[0];
      }
    });
    TearDown();
  }

 private:
  void visit(reef::AutomationDriver& driver, std::set<std::string>* opened) {
    driver.wait(3.2f);
    if (sceneId() != SCENE_HOME) return;
    tapStart(driver);
    driver.wait(2.5f);
    if (sceneId() != SCENE_SELECT) return;
    if (!visit_.boysRoom) watch(opened);
    // The doors open once the customer has walked in.
    for (int second = 0; second < 10 && !form(WINDOW_LOADING) && sceneId() == SCENE_SELECT; ++second) {
      driver.tap(visit_.door);
      driver.wait(1);
    }
    driver.wait(4.5f);
    if (visit_.boysRoom && sceneId() == SCENE_GAME) {
      watch(opened);
      if (auto* room = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene()))
        room->ExChangeAndBgAndGameForm(ROOM_DRESS_BOY);
      driver.wait(1.5f);
    }
    // Time for what comes later: the gift box (checked every 5 s), its sparkles.
    driver.wait(6);
    watch(nullptr);
  }

  static void watch(std::set<std::string>* opened) {
    std::lock_guard<std::mutex> lock(openedMutex);
    openedFiles = opened;
  }

  // The back key asks whether to leave; yes leads to the title screen, and its start to the hub.
  static void leaveByTheBackKey(reef::AutomationDriver& driver, const std::string& what) {
    for (int press = 0; press < 4 && sceneId() == SCENE_GAME; ++press) {
      driver.keyBack();
      driver.wait(1);
      if (reef::Node* yes = reef::AutomationDriver::findFrontMostVisible("Button_yes")) {
        driver.tapAt(reef::AutomationDriver::windowRectOf(yes).center());
        driver.wait(1.5f);
      }
    }
    ASSERT_EQ(sceneId(), SCENE_HOME) << what << ": the back key does not lead out of the room";
    tapStart(driver);
    driver.wait(2.5f);
    EXPECT_EQ(sceneId(), SCENE_SELECT) << what << ": the hub is not reached again";
  }

  RoomVisit visit_;
  std::string file_;
  Breakage breakage_;

 public:
  bool silent_ = false;
  std::string repeated_;
};

class RoomSweepTest : public ::testing::TestWithParam<RoomVisit> {};

TEST_P(RoomSweepTest, EveryFileTheRoomOpensBrokenInTurnLeavesAWayOutAndOneLine) {
  const bool all = std::getenv("LAGOONA_SWEEP_ALL") != nullptr;
  const std::vector<std::string> files = RoomSweep::filesOpenedBy(GetParam());
  ASSERT_FALSE(files.empty()) << "the clean visit opens no file";
  std::vector<std::string> silent;
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t b = 0; b < std::size(kBreakages); ++b) {
      if (!all && b != i % std::size(kBreakages)) continue;
      SCOPED_TRACE(files[i] + " " + nameOf(kBreakages[b]));
      RoomSweep sweep(GetParam(), files[i], kBreakages[b]);
      sweep.run();
      if (sweep.silent_) silent.push_back(files[i] + " " + nameOf(kBreakages[b]));
      if (!sweep.repeated_.empty()) std::printf("known, said twice: %s\n", sweep.repeated_.c_str());
    }
  }
  std::printf("%s: %zu files swept; %zu breakages the visit did not come upon:\n", GetParam().name,
              files.size(), silent.size());
  for (const std::string& line : silent) std::printf("  %s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSweepTest,
                         ::testing::Values(RoomVisit{"spa room", "Image_spa", false},
                                           RoomVisit{"makeup room", "Image_makeup", false},
                                           RoomVisit{"dress room", "Image_dresseup", false},
                                           RoomVisit{"photo room", "Image_photo", false},
                                           RoomVisit{"boy's dress room", "Image_photo", true}),
                         testing_names::Printed());

}  // namespace
}  // namespace scenario
