// The asset sweep: one built asset at a time is removed, cut in half or
// garbled, and the game must still get from the launch to the house hub,
// with at most one error line, naming that file. One test per kind of file;
// CI takes one way of breaking per file (in turn), LAGOONA_SWEEP_ALL=1 all
// three (scripts/asset-sweep).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "base/Log.h"
#include "scenario/GameScenario.h"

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
      const auto& lines = reef::errorLines();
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

}  // namespace
}  // namespace scenario
