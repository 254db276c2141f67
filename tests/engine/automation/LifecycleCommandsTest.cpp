// The driver's commands for a phone's life reach the target, and fail the
// script line when the target cannot do them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/AutomationDriver.h"

namespace {

struct LifecycleTarget : reef::AutomationTarget {
  bool able = true;
  std::vector<std::string> calls;
  void advanceFrame(float) override { calls.push_back("frame"); }
  bool saveScreenshot(const std::string&) override { return false; }
  bool enterBackground() override { return record("background"); }
  bool enterForeground() override { return record("foreground"); }
  bool loseContext() override { return record("lose-context"); }
  bool record(const char* call) {
    calls.push_back(call);
    return able;
  }
};

// A target that has no background or context of its own.
struct PlainTarget : reef::AutomationTarget {
  void advanceFrame(float) override {}
  bool saveScreenshot(const std::string&) override { return false; }
};

TEST(LifecycleCommands, EachCommandReachesTheTargetOnceAndFailsWhenItCannot) {
  for (const std::string command : {"background", "foreground", "lose-context"}) {
    SCOPED_TRACE(command);
    LifecycleTarget target;
    reef::AutomationDriver driver(target);
    std::string error;
    EXPECT_TRUE(driver.runCommand(command + "  # as a phone does", &error)) << error;
    EXPECT_EQ(target.calls, std::vector<std::string>{command}) << "no frame advanced";
    EXPECT_FALSE(driver.runCommand(command + " now", &error)) << "takes no arguments";
    target.able = false;
    EXPECT_FALSE(driver.runCommand(command, &error));
    EXPECT_FALSE(error.empty());

    PlainTarget plain;
    reef::AutomationDriver plainDriver(plain);
    EXPECT_EQ(plainDriver.runScript(command + "\nquit\n"), 2);
  }
}

}  // namespace
