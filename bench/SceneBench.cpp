// The real game's frames, headless on Mesa: launch to the house hub at the
// real-time pace (the worst frame, the scene-switch frames), and one steady
// frame of each scene with its CPU time, draw calls and heap allocations.
// scripts/bench turns the figures into docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AllocationCounter.h"
#include "GameRun.h"
#include "render/Renderer.h"
#include "scene/FrameStats.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

// Frames of the launch, the logo, the home screen, the start press and the hub.
void LaunchToHub(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> frames, homeFrames;
    double logoToHome = 0, homeToHub = 0, worst = 0;
    bool reachedHub = false;
    const bool started = bench::playGame(kWidth, kHeight, [&](reef::AutomationDriver& driver) {
      ESceneID scene = bench::sceneId();
      const auto frame = [&] {
        const double ms = bench::timedFrame(driver, true);
        frames.push_back(ms);
        const ESceneID now = bench::sceneId();
        if (now != scene && now == SCENE_HOME) logoToHome = ms;
        if (now != scene && now == SCENE_SELECT) homeToHub = ms;
        scene = now;
        return ms;
      };
      for (int i = 0; i < 60 * 5; ++i) {
        const double ms = frame();
        if (i >= 60 * 4) homeFrames.push_back(ms);
      }
      reef::Vec2 start;
      if (!bench::startButtonPoint(start)) return;
      driver.press(start);
      frame();
      driver.release(start);
      for (int i = 0; i < 60 * 6 && bench::sceneId() != SCENE_SELECT; ++i) frame();
      for (int i = 0; i < 60 * 2; ++i) frame();
      reachedHub = bench::sceneId() == SCENE_SELECT;
    });
    if (!started || !reachedHub) {
      state.SkipWithError("the game did not reach the hub");
      return;
    }
    worst = *std::max_element(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["worstMs"] = worst;
    state.counters["over16_7ms"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; }));
    state.counters["logoToHomeMs"] = logoToHome;
    state.counters["homeToHubMs"] = homeToHub;
    state.counters["homeMedianMs"] = bench::percentile(homeFrames, 0.5);
    state.counters["homeP95Ms"] = bench::percentile(homeFrames, 0.95);
    state.counters["homeMaxMs"] = *std::max_element(homeFrames.begin(), homeFrames.end());
  }
}
BENCHMARK(LaunchToHub)->Iterations(1)->Unit(benchmark::kMillisecond);

// One steady frame of a scene: the medians of 300 frames after it settled.
void SceneFrame(benchmark::State& state, ESceneID wanted) {
  for (auto _ : state) {
    std::vector<double> cpu, update, visit, render;
    int drawCalls = 0, quads = 0;
    size_t allocations = 0;
    bool reached = false;
    bench::playGame(kWidth, kHeight, [&](reef::AutomationDriver& driver) {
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
      if (bench::sceneId() != wanted) return;
      reached = true;
      driver.frames(60);
      const int counted = wanted == SCENE_LOGO ? 60 : 300;
      for (auto* list : {&cpu, &update, &visit, &render}) list->reserve(counted);
      alloc_counter::start();
      for (int i = 0; i < counted; ++i) {
        driver.frames(1);
        const reef::FrameFigures& frame = reef::FrameStats::instance().lastFrame();
        cpu.push_back(frame.cpuMs());
        update.push_back(frame.updateMs);
        visit.push_back(frame.visitMs);
        render.push_back(frame.renderMs);
        drawCalls = frame.drawCalls;
        quads = frame.quads;
      }
      allocations = alloc_counter::stop();
      if (allocations && std::getenv("LAGOONA_BENCH_STACKS"))
        std::fputs(alloc_counter::describeStacks().c_str(), stderr);
      state.counters["frames"] = counted;
    });
    if (!reached) {
      state.SkipWithError("the scene was not reached");
      return;
    }
    state.counters["cpuMs"] = bench::percentile(cpu, 0.5);
    state.counters["cpuP95Ms"] = bench::percentile(cpu, 0.95);
    state.counters["cpuMaxMs"] = bench::percentile(cpu, 1.0);
    state.counters["updateMs"] = bench::percentile(update, 0.5);
    state.counters["visitMs"] = bench::percentile(visit, 0.5);
    state.counters["renderMs"] = bench::percentile(render, 0.5);
    state.counters["drawCalls"] = drawCalls;
    state.counters["quads"] = quads;
    state.counters["allocations"] = static_cast<double>(allocations);
  }
}
BENCHMARK_CAPTURE(SceneFrame, logo, SCENE_LOGO)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneFrame, home, SCENE_HOME)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneFrame, hub, SCENE_SELECT)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
