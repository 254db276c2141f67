// A monkey: seeded random touches, drags, two-finger touches, back keys and
// video results played on the real game through the automation driver, with
// the game's invariants checked after every event. Every event is also
// written as an automation script line as it happens, so a failing (or
// crashing) seed leaves a script that replays it in the game binary.
#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "automation/AutomationDriver.h"
#include "base/Math.h"

namespace monkey {

struct Figures {
  uint64_t events = 0;
  uint64_t frames = 0;
  uint64_t wayBackChecks = 0;
  double seconds = 0;
};

class Monkey {
 public:
  // `scriptPath` receives the replay script; `screen` is the window size in pixels.
  Monkey(reef::AutomationDriver& driver, uint32_t seed, reef::Size screen, const std::string& scriptPath);

  // Waits out the logo, then plays `events` events, checking after each;
  // false at the first broken invariant, with `failure` saying which.
  bool run(uint64_t events);
  const std::string& failure() const { return failure_; }
  const Figures& figures() const { return figures_; }

 private:
  void playOne();
  void tapAt(reef::Vec2 point);
  void tapSomeButton();
  void drag();
  void twoFingers();
  void frames(int count);
  bool check();
  // Back keys (and the yes or OK of any box that asks) until the title
  // screen, within 10 s of game time.
  bool findWayBack();

  reef::Vec2 randomPoint();
  void record(const std::string& line);

  reef::AutomationDriver& driver_;
  std::mt19937 random_;
  reef::Size screen_;
  std::ofstream script_;
  std::string failure_;
  Figures figures_;
};

}  // namespace monkey
