// The dump's frame figures on the real home screen.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "platform/AppRunner.h"
#include "render/Renderer.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

rapidjson::Document statsOf(reef::AutomationDriver& driver) {
  rapidjson::Document dump;
  dump.Parse(driver.dumpJson().c_str());
  EXPECT_FALSE(dump.HasParseError());
  rapidjson::Document stats;
  stats.CopyFrom(dump["stats"], stats.GetAllocator());
  return stats;
}

class FrameStatsTest : public GameScenario {};

TEST_F(FrameStatsTest, TheDumpReportsTheLastFrameAndTheSlowestSinceThePreviousDump) {
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    rapidjson::Document stats = statsOf(driver);
    const reef::Renderer* renderer = reef::AppRunner::current()->renderer();
    EXPECT_EQ(stats["drawCalls"].GetInt(), renderer->drawCallsLastFrame());
    EXPECT_GT(stats["drawCalls"].GetInt(), 0);
    EXPECT_GT(stats["quads"].GetInt(), stats["drawCalls"].GetInt());
    EXPECT_GT(stats["nodes"].GetInt(), 10);
    EXPECT_GT(stats["textureBytes"].GetDouble(), 1e6);
    // The launch's slowest frame is at least as slow as the last one.
    EXPECT_GE(stats["slowestCpuMs"].GetDouble(), stats["cpuMs"].GetDouble());
    const double frames = stats["frames"].GetDouble();

    driver.frames(1);
    stats = statsOf(driver);
    EXPECT_EQ(stats["frames"].GetDouble(), frames + 1);
    // One frame since the previous dump: it is the slowest.
    EXPECT_DOUBLE_EQ(stats["slowestCpuMs"].GetDouble(), stats["cpuMs"].GetDouble());
    EXPECT_NEAR(stats["cpuMs"].GetDouble(),
                stats["updateMs"].GetDouble() + stats["visitMs"].GetDouble() + stats["renderMs"].GetDouble(),
                0.01);
  });
}

}  // namespace
}  // namespace scenario
