// A broken or missing save, configuration or message file: the game starts,
// plays through to the house hub on defaults, and says what is wrong once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GUI/DialogBase.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

// Cut off inside the word false, so it cannot parse. The value it starts to spell is the opposite
// of the default, so a game that took it anyway would start with the sound off and fail the test.
constexpr const char* kCorruptSettings = "{\"IS_SOUND_ON\": fals";

// Declared early because the case takes the fixture by reference while the fixture's base class is
// built on the case.
class BrokenFilesTest;

struct BrokenFileCase {
  const char* name;
  // Breaks the file before the launch.
  std::function<void(BrokenFilesTest&)> breakIt;
  // Null when no file is broken; the count by name is then skipped and only the total is checked.
  const char* fileName;  // as the error line names it
  // Also the total of error lines allowed in the run, so an error about some other file fails the
  // case too.
  size_t errorLines;     // lines that name it
};

// The helpers are public because the lambdas in the case table call them from outside the class.
// They must run before play(), as the game reads these files once it is launched.
class BrokenFilesTest : public GameScenario, public ::testing::WithParamInterface<BrokenFileCase> {
 public:
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // launch.
  void writeSettings(const std::string& text) { std::ofstream(dataDir() + "/settings.json") << text; }
  void overlayConfig(const std::string& name, const std::string& text) {
    overlay(writeOverlayFile("res/Config/" + name, text));
  }
  void removeFromAssets(const std::string& path) { useAssetsWithout(path); }
  void overlayFile(const std::string& path, const std::string& text) {
    overlay(writeOverlayFile(path, text));
  }
};

// Walks from the logo to the title screen, through a message box and on to the house hub, so that
// layout, configuration and messages are all needed on the way. A failed ASSERT leaves only the
// lambda, not the whole test body.
TEST_P(BrokenFilesTest, TheGamePlaysOnDefaultsAndSaysWhatIsWrongOnce) {
  const BrokenFileCase& c = GetParam();
  c.breakIt(*this);
  EXPECT_EQ(play([&](AutomationDriver& driver) {
              driver.wait(3);
              ASSERT_EQ(sceneId(), SCENE_HOME);
              EXPECT_TRUE(SoundManage::instance()->isSoundOn()) << "the default switch";
              // The same key that the CorruptMessages case cuts off, so the box has to open even
              // when its text cannot be loaded.
              showMessageBoxID("Item1");
              auto* box = dynamic_cast<DialogBase*>(UIManager::instance()->findForm(WINDOW_DIALOG));
              ASSERT_NE(box, nullptr) << "the box shows, with or without its text";
              driver.wait(0.5f);
              tapNode(driver, "Button_ok");
              driver.wait(0.5f);
              tapStart(driver);
              driver.wait(3);
              EXPECT_EQ(sceneId(), SCENE_SELECT);
              if (c.fileName) {
                EXPECT_EQ(errorsMentioning(c.fileName), c.errorLines) << c.fileName;
              }
              // With the count by name this pins down "once": for 1 expected line, one names the
              // file and there is no second line of any kind.
              EXPECT_EQ(reef::errorLines().size(), c.errorLines)
                  << (reef::errorLines().empty() ? "" : reef::errorLines().front());
            }),
            0);
}

// MissingSave breaks nothing and expects no error lines, since having no save is normal. The last
// argument turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFilesTest,
    ::testing::Values(
        BrokenFileCase{"MissingSave", [](BrokenFilesTest&) {}, nullptr, 0},
        BrokenFileCase{"CorruptSave", [](BrokenFilesTest& test) { test.writeSettings(kCorruptSettings); },
                       "settings.json", 1},
        BrokenFileCase{"CorruptConfig",
                       [](BrokenFilesTest& test) { test.overlayConfig("commonData.json", "[{\"ID\": 1,"); },
                       "commonData.json", 1},
        BrokenFileCase{"MissingConfig",
                       [](BrokenFilesTest& test) { test.removeFromAssets("res/Config/commonData.json"); },
                       "commonData.json", 1},
        BrokenFileCase{"CorruptMessages",
                       [](BrokenFilesTest& test) { test.overlayConfig("messageBox.json", "[{\"Item1\": "); },
                       "messageBox.json", 1},
        BrokenFileCase{"MissingMessages",
                       [](BrokenFilesTest& test) { test.removeFromAssets("res/Config/messageBox.json"); },
                       "messageBox.json", 1},
        // The title screen's own files: the start button falls back to a plain picture button.
        BrokenFileCase{"MissingHomeLayout",
                       [](BrokenFilesTest& test) { test.removeFromAssets("res/home.csb"); }, "home.csb", 1},
        BrokenFileCase{"BrokenHomeLayout",
                       [](BrokenFilesTest& test) { test.overlayFile("res/home.csb", "{\"root\": "); },
                       "home.csb", 1},
        BrokenFileCase{"MissingStartAtlas",
                       [](BrokenFilesTest& test) { test.removeFromAssets("res/home/start.atlas"); },
                       "start.atlas", 1},
        BrokenFileCase{
            "BrokenStartAtlas",
            [](BrokenFilesTest& test) { test.overlayFile("res/home/start.atlas", "start.png\nsize: x\n"); },
            "start.atlas", 1},
        BrokenFileCase{"MissingStartSkeleton",
                       [](BrokenFilesTest& test) { test.removeFromAssets("res/home/start.json"); },
                       "start.json", 1},
        BrokenFileCase{
            "BrokenStartSkeleton",
            [](BrokenFilesTest& test) { test.overlayFile("res/home/start.json", "{\"bones\": [{"); },
            "start.json", 1}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

// GoogleTest does not allow TEST_F and TEST_P in one suite, so this class borrows the helpers
// under another name. Tests here have no parameter and must not call GetParam().
class BrokenSaveTest : public BrokenFilesTest {};

TEST_F(BrokenSaveTest, ACorruptSaveIsKeptAsideAndANewOneWritten) {
  writeSettings(kCorruptSettings);
  play([&](AutomationDriver& driver) {
    driver.wait(3);
    // Changes a setting so that there is something new to save over the corrupt file.
    tapNode(driver, "Button_music_on");
    EXPECT_FALSE(SoundManage::instance()->isSoundOn());
  });
  std::ifstream aside(dataDir() + "/settings.json.corrupt-1");
  ASSERT_TRUE(aside.good()) << "nothing saved is thrown away";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), kCorruptSettings);
  // A second store reads the file from disk, so the check does not lean on what the game holds in
  // memory. The fallback is true, so only a saved false can pass.
  reef::SettingsStore fresh;
  fresh.open(dataDir() + "/settings.json");
  EXPECT_FALSE(fresh.getBool("IS_SOUND_ON", true)) << "the new store is written";
}

}  // namespace
}  // namespace scenario
