// The game for the benchmarks, in this process. playGame runs the real game
// headless as the scenario tests do: the built asset tree ($LAGOONA_ASSETS
// or build/assets), a fresh data folder, and `steps` driving it frame by
// frame. GameWorld sets up the engine and the game's singletons without the
// platform runner, for benchmarks that build one scene or form themselves.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "automation/AutomationDriver.h"
#include "base/Math.h"

class Player;

namespace reef {
class EglHeadlessContext;
class Renderer;
}  // namespace reef

namespace bench {

// Plays the game at the size given; false when it could not start.
bool playGame(int width, int height, const std::function<void(reef::AutomationDriver&)>& steps);

ESceneID sceneId();
// From the launch past the logo and the start button into the hub, past its ripple.
void enterTheHub(reef::AutomationDriver& driver);
// The window pixel at the middle of the home screen's start button, if shown.
bool startButtonPoint(reef::Vec2& point);
// The window pixel at the middle of a room's door in the hub, if shown.
bool doorPoint(int room, reef::Vec2& point);
// Opens the room's result panel during the next frame's update, as the
// room's end does; false outside a room with a play form.
bool showRoomResult();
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

// The asset tree, a throw-away settings file named after `name`, the
// 640 x 960 frame with the game's design resolution and the layout node
// factories; the destructor takes the scenes, the game's singletons and the
// caches down again.
class GameWorld {
 public:
  static constexpr int kWidth = 640, kHeight = 960;
  static constexpr float kFrame = 1.0f / 60;

  explicit GameWorld(const std::string& name);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // The world's headless GL context, current; none without GL.
  reef::EglHeadlessContext* context() const { return context_.get(); }
  // A fresh profile with its customer and room.
  static Player* createPlayer(int customer, int room);
  // One frame's update, without drawing.
  static void update();
  // One frame as the platform runner makes it: update, drawing and the swap
  // (or not).
  void frame(reef::Renderer& renderer, bool swap = true);

 private:
  std::unique_ptr<reef::EglHeadlessContext> context_;
  std::string settings_;
};

}  // namespace bench
