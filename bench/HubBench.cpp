// Frame cost of the house hub in steady play: the real game, headless on
// Mesa, from a fresh profile to the hub and then frame after frame (light
// beams, bubbles, curtains swaying, the menu bar). Figures: the main
// thread's CPU time per frame (update, drawing submission; llvmpipe
// rasterises on threads of its own) and the draw calls of the last frame.
#include <benchmark/benchmark.h>

#include "GameRun.h"

namespace {

void HubSteadyFrame(benchmark::State& state) {
  const bool started = bench::playGame(640, 960, [&state](reef::AutomationDriver& driver) {
    bench::enterTheHub(driver);
    bench::measureFrames(state, driver);
    state.counters["scene"] = bench::sceneId();
  });
  if (!started) state.SkipWithError("the game did not start");
}
BENCHMARK(HubSteadyFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
