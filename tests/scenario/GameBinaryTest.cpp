// The game binary itself, run as a child process: its window under a
// virtual X server, the developer's board demo and a bad command line.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/TempFolder.h"
#include "render/Image.h"

namespace {

namespace fs = std::filesystem;

// build/<preset>/lagoona, next to build/<preset>/tests/ where this runner lives.
std::string gameBinary() {
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "lagoona").string();
}

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

class GameBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(gameBinary())) << gameBinary() << " is built with the tests";
  }

  // Runs the game with `arguments` and `script`; the exit code, or -1 when it
  // did not exit normally. Its output goes to game.log.
  int run(const std::string& prefix, const std::string& arguments, const std::string& script) {
    temp.write("game.script", script);
    const std::string command = prefix + " " + gameBinary() + " --data-dir " + temp.file("data") +
                                " --script " + temp.file("game.script") + " " + arguments + " > " +
                                temp.file("game.log") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  rapidjson::Document dump(const std::string& name) {
    rapidjson::Document document;
    document.Parse(temp.read(name).c_str());
    return document;
  }

  reef::testing::TempFolder temp;
};

TEST_F(GameBinaryTest, TheWindowOpensShowsTheLogoAndClosesCleanly) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
  // X11, D-Bus and the unloaded GL driver keep one-time allocations that the
  // leak checker cannot tell apart; the headless runs check the game's own.
  const int code = run(
      "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -n 150", "--size 320x480",
      "wait 0.5\nscreenshot " + temp.file("window.png") + "\ndump " + temp.file("window.json") + "\nquit\n");
  ASSERT_EQ(code, 0) << temp.read("game.log");
  reef::Image shot;
  ASSERT_TRUE(shot.initWithFile(temp.file("window.png")));
  EXPECT_EQ(shot.width(), 320);
  EXPECT_EQ(shot.height(), 480);
  const reef::Color4B middle = shot.pixel(80, 240);
  EXPECT_GT(middle.b, 150) << "the sea-blue logo screen, not a black window";
  const rapidjson::Document state = dump("window.json");
  ASSERT_TRUE(state.IsObject());
  EXPECT_EQ(state["scene"].GetInt(), 1);
}

TEST_F(GameBinaryTest, TheBoardDemoRunsInsteadOfTheGame) {
  ASSERT_EQ(run("", "--headless --demo board", "frames 2\ndump " + temp.file("demo.json") + "\n"), 0)
      << temp.read("game.log");
  const rapidjson::Document state = dump("demo.json");
  ASSERT_TRUE(state.IsObject());
  bool hasToolBar = false;
  for (const rapidjson::Value& child : state["tree"]["children"].GetArray()) {
    hasToolBar |= std::string(child["name"].GetString()) == "Button_blush";
  }
  EXPECT_TRUE(hasToolBar) << "the board demo's tool bar";
  EXPECT_EQ(state["scene"].GetInt(), 0) << "no game scene";
  EXPECT_EQ(state["log"].Size(), 0u);
}

TEST_F(GameBinaryTest, AnUnknownDemoIsABadCommandLine) {
  EXPECT_EQ(run("", "--headless --demo dance", "quit\n"), 2);
  EXPECT_NE(temp.read("game.log").find("unknown demo dance"), std::string::npos);
  EXPECT_EQ(run("", "--headless --demo room attic", "quit\n"), 2);
  EXPECT_NE(temp.read("game.log").find("unknown room attic"), std::string::npos);
  EXPECT_EQ(run("", "--headless --demo room", "quit\n"), 2) << "a room demo names its room";
}

// A node of that name in a dumped tree shows (it and every parent are visible).
bool shownInDump(const rapidjson::Value& node, const std::string& name) {
  if (!node["visible"].GetBool()) return false;
  if (node.HasMember("name") && name == node["name"].GetString()) return true;
  if (!node.HasMember("children")) return false;
  for (const rapidjson::Value& child : node["children"].GetArray()) {
    if (shownInDump(child, name)) return true;
  }
  return false;
}

// The developer's way into a room starts the room scene with that room's background.
TEST_F(GameBinaryTest, TheRoomDemoStartsInItsRoom) {
  struct Case {
    const char* name;
    const char* panel;
  };
  for (const Case& c :
       {Case{"spa", "Panel_Spa"}, Case{"dress", "Panel_Dress"}, Case{"photo", "Panel_Camera"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run("", std::string("--headless --demo room ") + c.name,
                  "wait 1\ndump " + temp.file("room.json") + "\n"),
              0)
        << temp.read("game.log");
    const rapidjson::Document state = dump("room.json");
    ASSERT_TRUE(state.IsObject());
    EXPECT_EQ(state["scene"].GetInt(), 4);
    EXPECT_TRUE(shownInDump(state["tree"], c.panel));
    EXPECT_TRUE(shownInDump(state["tree"], "Panel_person")) << "the heroine";
  }
}

}  // namespace
