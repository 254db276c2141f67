// The whole game played from the asset pack (build/assets.zip, the built tree
// as one zip of stored entries, read in place) saves what it saves from the
// folder, and logs no error the folder run did not.
//
// Each run is a fresh process (this binary again, running the disabled test
// below), as a launch is: the game keeps process-wide state (random draws,
// caches) that a second run in one process would start from.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "scenario/Playthrough.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunFolderEnv = "LAGOONA_PACKED_RUN_DIR";
constexpr const char* kRunAssetsEnv = "LAGOONA_PACKED_RUN_ASSETS";

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Run by the test below: the whole game on the assets named, its saved state
// and error lines (full paths with the root as "<assets>") left in the folder.
TEST_F(Playthrough, DISABLED_PlaysTheWholeGameOnTheAssetsNamed) {
  const char* folder = std::getenv(kRunFolderEnv);
  const char* assets = std::getenv(kRunAssetsEnv);
  if (!folder || !assets) GTEST_SKIP() << "run by the packed playthrough";
  useDataDir(std::string(folder) + "/data");
  useAssetsAt(assets);
  setLog(std::string(folder) + "/steps.log");
  bool packed = false;
  EXPECT_EQ(play([&](reef::AutomationDriver& driver) {
              packed = reef::FileUtils::instance().isPackedRoot();
              playFrom(driver, 0, static_cast<int>(steps().size()));
            }),
            0);
  std::ofstream out(std::string(folder) + "/result.txt");
  out << (packed ? "packed" : "folder") << "\n" << log().nextStep() << "\n" << saved().text() << "\n";
  const std::string root = assets;
  for (std::string line : reef::errorLines()) {
    for (size_t at; (at = line.find(root)) != std::string::npos;) line.replace(at, root.size(), "<assets>");
    out << line << "\n";
  }
}

TEST(PackedPlaythrough, TheWholeGameFromTheAssetPackSavesWhatItSavesFromTheFolder) {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  ASSERT_NE(assets, nullptr);
  const std::string folder = fs::path(assets).lexically_normal().string();
  const std::string pack = folder + ".zip";
  ASSERT_TRUE(fs::is_regular_file(pack)) << pack << " is built with the asset tree";

  reef::testing::TempFolder fromFolder, fromPack;
  const auto spawn = [](const std::string& runFolder, const std::string& root) {
    fs::create_directories(runFolder + "/data");
    const pid_t child = fork();
    if (child == 0) {
      setenv(kRunFolderEnv, runFolder.c_str(), 1);
      setenv(kRunAssetsEnv, root.c_str(), 1);
      unsetenv("LAGOONA_SCREENSHOT_DIR");
      const char* args[] = {"scenario_tests",
                            "--gtest_filter=Playthrough.DISABLED_PlaysTheWholeGameOnTheAssetsNamed",
                            "--gtest_also_run_disabled_tests", nullptr};
      execv("/proc/self/exe", const_cast<char* const*>(args));
      _exit(127);
    }
    return child;
  };
  // Both at once: each is one main thread and its decoder.
  const pid_t folderRun = spawn(fromFolder.path(), folder);
  const pid_t packRun = spawn(fromPack.path(), pack);
  int folderStatus = 0, packStatus = 0;
  ASSERT_EQ(waitpid(folderRun, &folderStatus, 0), folderRun);
  ASSERT_EQ(waitpid(packRun, &packStatus, 0), packRun);
  EXPECT_TRUE(WIFEXITED(folderStatus) && WEXITSTATUS(folderStatus) == 0) << "the folder run failed";
  EXPECT_TRUE(WIFEXITED(packStatus) && WEXITSTATUS(packStatus) == 0) << "the pack run failed";

  const std::string folderResult = fileText(fromFolder.file("result.txt"));
  const std::string packResult = fileText(fromPack.file("result.txt"));
  const std::string everyStep = std::to_string(Playthrough::steps().size());
  ASSERT_EQ(folderResult.rfind("folder\n" + everyStep + "\n", 0), 0u) << folderResult;
  ASSERT_EQ(packResult.rfind("packed\n" + everyStep + "\n", 0), 0u) << packResult;
  EXPECT_EQ(packResult.substr(packResult.find('\n')), folderResult.substr(folderResult.find('\n')))
      << "the same saved state and error lines";
  EXPECT_EQ(fileText(fromPack.file("data/settings.json")), fileText(fromFolder.file("data/settings.json")));
}

}  // namespace
}  // namespace scenario
