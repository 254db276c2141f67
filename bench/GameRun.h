// Runs the real game headless in this process for the benchmarks, as the
// scenario tests do: the built asset tree ($LAGOONA_ASSETS or build/assets),
// a fresh data folder, and `steps` driving it frame by frame.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "automation/AutomationDriver.h"
#include "base/Math.h"

namespace bench {

// Plays the game at the size given; false when it could not start.
bool playGame(int width, int height, const std::function<void(reef::AutomationDriver&)>& steps);

ESceneID sceneId();
// The window pixel at the middle of the home screen's start button, if shown.
bool startButtonPoint(reef::Vec2& point);
// The window pixel at the middle of a room's door in the hub, if shown.
bool doorPoint(int room, reef::Vec2& point);
// Switches the scene during the next frame's update, as a button would.
void switchSceneInNextFrame(ESceneID scene);

// Frame figures one frame at a time: advances a frame, sleeping to keep the
// real-time pace of 60 frames a second when `paced` (so that work on other
// threads gets the time it would have), and returns its CPU milliseconds.
double timedFrame(reef::AutomationDriver& driver, bool paced);

double percentile(std::vector<double> values, double fraction);

// One frame per iteration of `state`, unpaced: counters "cpu_ms_per_frame"
// (the main thread's CPU clock) and "draw_calls" of the last frame.
void measureFrames(benchmark::State& state, reef::AutomationDriver& driver);

}  // namespace bench
