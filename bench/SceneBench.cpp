// The real game's frames, headless on Mesa: launch to the house hub at the
// real-time pace (the worst frame, the scene-switch frames), and one steady
// frame of each scene with its CPU time, draw calls and heap allocations.
// scripts/bench turns the figures into docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "AllocationCounter.h"
#include "Entity/GameTypes.h"
#include "GameRun.h"
#include "render/Renderer.h"
#include "scene/FrameStats.h"

namespace {

// Both kinds of benchmark play the real game inside a callback given to bench::playGame and gather
// figures frame by frame. travel scripts a whole journey and returns a Journey, which
// reportJourney turns into counters; SceneFrame drives to one scene, lets it settle and samples
// it. A callback that misses a scene or button returns early, leaving its success flag false, and
// the benchmark then reports an error instead of figures. Each runs for a single iteration, since
// one playthrough holds all the samples.
constexpr int kWidth = 640, kHeight = 960;

// The frames of one journey at the real-time pace, each scene switch's frame
// noted: launch, logo, title screen, the start press and the hub, and with
// `intoRoom` on through the spa door, the loading cover and 4 s of the spa
// room to its result panel (as the room's end opens it) and, 3 s later,
// back to the hub (as the panel's house button does).
struct Journey {
  // Grows in step with threadCpu, one entry each per frame; reportJourney reads both with the same
  // index.
  std::vector<double> frames;     // wall ms of update, visit and render
  std::vector<double> threadCpu;  // the main thread's CPU ms of the same
  // Wall times of the fifth second only, when the title screen is taken to have settled.
  std::vector<double> homeFrames;
  std::map<ESceneID, double> switchMs;  // the frame that first switched to each scene
  // Kept apart from switchMs, whose entry for the hub already holds the first arrival from the
  // title screen.
  double roomToHubMs = 0;
  bool completed = false;

  // An empty list gives 0, as max_element would return end(), which must not be dereferenced.
  static double slowest(const std::vector<double>& list) {
    return list.empty() ? 0 : *std::max_element(list.begin(), list.end());
  }
  static long over(const std::vector<double>& list, double ms) {
    return std::count_if(list.begin(), list.end(), [ms](double frame) { return frame > ms; });
  }
};

// Each early return inside the callback ends the journey with `completed` still false; the frames
// gathered so far are still returned.
Journey travel(bool intoRoom) {
  Journey journey;
  bench::playGame(kWidth, kHeight, [&](reef::AutomationDriver& driver) {
    ESceneID scene = bench::sceneId();
    const auto frame = [&] {
      const double ms = bench::timedFrame(driver, true);
      journey.frames.push_back(ms);
      // Read straight after the frame, before another one replaces the figures, so both times
      // belong together.
      journey.threadCpu.push_back(reef::FrameStats::instance().lastFrame().threadCpuMs);
      const ESceneID now = bench::sceneId();
      // emplace keeps the first time for a scene, so coming back to the hub does not overwrite
      // homeToHubMs.
      if (now != scene) journey.switchMs.emplace(now, ms);
      scene = now;
    };
    // Press and release fall in separate frames, and both are measured like the rest.
    const auto tapAt = [&](reef::Vec2 point) {
      driver.press(point);
      frame();
      driver.release(point);
      frame();
    };
    // Gives up after 60 frames for each second asked, 360 for 6 s, and stops as soon as the scene
    // is there. The result tells whether it was reached.
    const auto waitFor = [&](ESceneID wanted, float seconds) {
      for (int i = 0; i < static_cast<int>(60 * seconds) && bench::sceneId() != wanted; ++i) frame();
      return bench::sceneId() == wanted;
    };
    for (int i = 0; i < 60 * 5; ++i) {
      frame();
      if (i >= 60 * 4) journey.homeFrames.push_back(journey.frames.back());
    }
    reef::Vec2 point;
    if (!bench::startButtonPoint(point)) return;
    tapAt(point);
    if (!waitFor(SCENE_SELECT, 6)) return;
    for (int i = 0; i < 60 * 2; ++i) frame();
    if (!intoRoom) {
      journey.completed = true;
      return;
    }
    if (!bench::doorPoint(ROOM_SPA, point)) return;
    tapAt(point);
    if (!waitFor(SCENE_GAME, 6)) return;
    for (int i = 0; i < 60 * 4; ++i) frame();
    if (!bench::showRoomResult()) return;
    for (int i = 0; i < 60 * 3; ++i) frame();  // the coins counted in
    // The switch happens within the next frame, so exactly one is run, the scene checked, and that
    // frame's time taken as roomToHubMs.
    bench::switchSceneInNextFrame(SCENE_SELECT);
    frame();
    if (bench::sceneId() != SCENE_SELECT) return;
    journey.roomToHubMs = journey.frames.back();
    for (int i = 0; i < 60 * 2; ++i) frame();
    journey.completed = true;
  });
  return journey;
}

void reportJourney(benchmark::State& state, const Journey& journey) {
  const auto switchMs = [&](ESceneID scene) {
    // A scene the journey never entered is reported as 0, as hubToRoomMs is when the journey ends
    // at the hub.
    const auto found = journey.switchMs.find(scene);
    return found == journey.switchMs.end() ? 0.0 : found->second;
  };
  state.counters["frames"] = static_cast<double>(journey.frames.size());
  state.counters["worstMs"] = Journey::slowest(journey.frames);
  // 16.7 ms is one frame at 60 frames a second.
  state.counters["over16_7ms"] = static_cast<double>(Journey::over(journey.frames, 16.7));
  state.counters["worstThreadCpuMs"] = Journey::slowest(journey.threadCpu);
  state.counters["threadCpuOver16_7ms"] = static_cast<double>(Journey::over(journey.threadCpu, 16.7));
  state.counters["logoToHomeMs"] = switchMs(SCENE_HOME);
  state.counters["homeToHubMs"] = switchMs(SCENE_SELECT);
  state.counters["hubToRoomMs"] = switchMs(SCENE_GAME);
  if (std::getenv("LAGOONA_BENCH_FRAMES")) {
    for (size_t i = 0; i < journey.frames.size(); ++i) {
      // Lists a frame for either reason: wall time over 16.7 ms, or main-thread CPU time over 8 ms
      // even if the frame was on time.
      if (journey.frames[i] > 16.7 || journey.threadCpu[i] > 8)
        std::printf("frame %zu: %.2f ms, CPU clock %.2f ms\n", i, journey.frames[i], journey.threadCpu[i]);
    }
  }
  std::printf(
      "%zu frames: slowest %.2f ms (main-thread CPU clock %.2f ms), %ld over 16.7 ms (%ld by the CPU "
      "clock)\n",
      journey.frames.size(), Journey::slowest(journey.frames), Journey::slowest(journey.threadCpu),
      Journey::over(journey.frames, 16.7), Journey::over(journey.threadCpu, 16.7));
}

void LaunchToHub(benchmark::State& state) {
  for (auto _ : state) {
    const Journey journey = travel(false);
    if (!journey.completed) {
      state.SkipWithError("the game did not reach the hub");
      return;
    }
    reportJourney(state, journey);
    state.counters["homeMedianMs"] = bench::percentile(journey.homeFrames, 0.5);
    state.counters["homeP95Ms"] = bench::percentile(journey.homeFrames, 0.95);
    // The list cannot be empty here: a completed journey has passed the title screen's 300 frames,
    // the last 60 of which are in it.
    state.counters["homeMaxMs"] = *std::max_element(journey.homeFrames.begin(), journey.homeFrames.end());
  }
}
BENCHMARK(LaunchToHub)->Iterations(1)->Unit(benchmark::kMillisecond);

void LaunchToRoomAndBack(benchmark::State& state) {
  for (auto _ : state) {
    const Journey journey = travel(true);
    if (!journey.completed) {
      state.SkipWithError("the game did not go from the hub to the spa room and back");
      return;
    }
    reportJourney(state, journey);
    state.counters["roomToHubMs"] = journey.roomToHubMs;
  }
}
BENCHMARK(LaunchToRoomAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// One steady frame of a scene: the medians of 300 frames after it settled.
void SceneFrame(benchmark::State& state, ESceneID wanted) {
  for (auto _ : state) {
    std::vector<double> cpu, update, visit, render;
    int drawCalls = 0, quads = 0;
    size_t allocations = 0, driverAllocations = 0;
    bool reached = false;
    bench::playGame(kWidth, kHeight, [&](reef::AutomationDriver& driver) {
      // The logo gives way to the title screen without a tap, so it is sampled early and briefly:
      // 30 + 60 frames of waiting and 60 counted. The other scenes first wait 240 frames, by which
      // time the title screen should be up.
      if (wanted == SCENE_LOGO) {
        driver.frames(30);
      } else {
        for (int i = 0; i < 60 * 4; ++i) bench::timedFrame(driver, true);
      }
      if (wanted == SCENE_SELECT) {
        reef::Vec2 start;
        if (!bench::startButtonPoint(start)) return;
        driver.tapAt(start);
        for (int i = 0; i < 60 * 6 && bench::sceneId() != SCENE_SELECT; ++i) bench::timedFrame(driver, true);
        driver.frames(120);
      }
      // Returning here leaves `reached` false, so a wrong scene is never measured under the wanted
      // one's name.
      if (bench::sceneId() != wanted) return;
      reached = true;
      driver.frames(60);
      const int counted = wanted == SCENE_LOGO ? 60 : 300;
      // Reserved before counting starts, so that the push_backs below add no allocations of their
      // own to the figures.
      for (auto* list : {&cpu, &update, &visit, &render}) list->reserve(counted);
      alloc_counter::start();
      for (int i = 0; i < counted; ++i) {
        driver.frames(1);
        const reef::FrameFigures& frame = reef::FrameStats::instance().lastFrame();
        cpu.push_back(frame.cpuMs());
        update.push_back(frame.updateMs);
        visit.push_back(frame.visitMs);
        render.push_back(frame.renderMs);
        // Overwritten in each pass, so the counters show the last frame's draw calls and quads,
        // while the times keep all samples.
        drawCalls = frame.drawCalls;
        quads = frame.quads;
      }
      // Stopped before anything else runs, so that reading and reporting the figures is not
      // counted.
      alloc_counter::stop();
      allocations = alloc_counter::ownAllocations();
      driverAllocations = alloc_counter::driverAllocations();
      if (allocations && std::getenv("LAGOONA_BENCH_STACKS"))
        std::fputs(alloc_counter::describeOwnStacks().c_str(), stderr);
      state.counters["frames"] = counted;
    });
    if (!reached) {
      state.SkipWithError("the scene was not reached");
      return;
    }
    // The median shrugs off a few slow frames, which show up in the 95th percentile and the
    // maximum instead.
    state.counters["cpuMs"] = bench::percentile(cpu, 0.5);
    state.counters["cpuP95Ms"] = bench::percentile(cpu, 0.95);
    state.counters["cpuMaxMs"] = bench::percentile(cpu, 1.0);
    state.counters["updateMs"] = bench::percentile(update, 0.5);
    state.counters["visitMs"] = bench::percentile(visit, 0.5);
    state.counters["renderMs"] = bench::percentile(render, 0.5);
    state.counters["drawCalls"] = drawCalls;
    state.counters["quads"] = quads;
    // A total over all counted frames, not a figure per frame: 2 allocations in each of 300 frames
    // would show as 600.
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["driverAllocations"] = static_cast<double>(driverAllocations);
  }
}
// The second argument becomes part of the benchmark's name, as in SceneFrame/logo, and the third
// is passed as `wanted`.
BENCHMARK_CAPTURE(SceneFrame, logo, SCENE_LOGO)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneFrame, home, SCENE_HOME)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneFrame, hub, SCENE_SELECT)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
