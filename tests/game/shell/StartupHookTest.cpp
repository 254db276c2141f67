/*
 * Calls reef_main twice and checks, through a captured log, that each call logs its name and
 * leaves a GameApp as the application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameApp.h"
#include "base/Log.h"
#include "platform/Application.h"
#include "platform/StartupHook.h"

namespace {

TEST(StartupHook, LogsItselfAndKeepsOneApplication) {
  std::vector<std::string> lines;
  reef::setDebugLogging(false);
  reef::setLogSink([&](reef::LogPriority priority, const std::string& tag, const std::string& line) {
    if (priority == reef::LogPriority::Debug && tag == "main") lines.push_back(line);
  });
  reef_main(nullptr);
  reef::Application* first = reef::Application::getInstance();
  EXPECT_NE(dynamic_cast<GameApp*>(first), nullptr);
  reef_main(nullptr);
  EXPECT_NE(dynamic_cast<GameApp*>(reef::Application::getInstance()), nullptr);
  // The sink captures lines by reference, so it must go before lines does.
  reef::setLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"reef_main", "reef_main"}));
}

}  // namespace
