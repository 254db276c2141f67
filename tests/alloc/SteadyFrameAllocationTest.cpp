// Steady frames allocate nothing: the engine keeps every per-frame list's
// capacity, so once a screen has settled its frames make no heap allocation.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

constexpr int kSettleFrames = 120;
constexpr int kCountedFrames = 300;

class SteadyFrameAllocationTest : public GameScenario {
 protected:
  static void expectNoAllocations(reef::AutomationDriver& driver) {
    driver.frames(kSettleFrames);
    alloc_counter::start();
    driver.frames(kCountedFrames);
    const size_t allocations = alloc_counter::stop();
    EXPECT_EQ(allocations, 0u) << "over " << kCountedFrames << " frames; first call stacks:\n"
                               << alloc_counter::describeStacks();
  }
};

TEST_F(SteadyFrameAllocationTest, HomeScreen) {
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    expectNoAllocations(driver);
  });
}

}  // namespace
}  // namespace scenario
