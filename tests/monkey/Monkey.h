// A monkey: seeded random touches, drags, two-finger touches, back keys and
// video results played on the real game through the automation driver, with
// the game's invariants checked after every event. Most touches go where a
// child's would: the widgets that take touches (the front-most popup's
// first), the tool images dragged onto the heroine, the gift box; videos the
// game asks for are mostly watched to the end. Every event is also written
// as an automation script line as it happens, so a failing (or crashing)
// seed leaves a script that replays it in the game binary.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "automation/AutomationDriver.h"
#include "base/Math.h"
#include "base/Ref.h"

namespace reef {
class Node;
}

namespace monkey {

struct Figures {
  uint64_t events = 0;
  uint64_t frames = 0;
  uint64_t wayBackChecks = 0;
  // What the economy went through, as the game saved and announced it.
  uint64_t purchases = 0;   // gold spent on an entry
  uint64_t refills = 0;     // gold spent on consumable units
  uint64_t rewards = 0;     // gold earned
  uint64_t prizes = 0;      // entries owned without gold (won or given)
  uint64_t giftBoxes = 0;   // gift videos asked for
  uint64_t luckyDraws = 0;  // lucky draws opened
  uint64_t videosWatched = 0;
  std::map<std::string, uint64_t> places;  // scenes and rooms reached, with the events played there
  double seconds = 0;
};

// The figures in one line.
std::string summary(const Figures& figures);

class Monkey : public reef::Ref {
 public:
  // `scriptPath` receives the replay script; `screen` is the window size in pixels.
  Monkey(reef::AutomationDriver& driver, uint32_t seed, reef::Size screen, const std::string& scriptPath);
  ~Monkey() override;

  // Waits out the logo, then plays `events` events, checking after each;
  // false at the first broken invariant, with `failure` saying which.
  bool run(uint64_t events);
  const std::string& failure() const { return failure_; }
  const Figures& figures() const { return figures_; }

 private:
  void playOne();
  void tapAt(reef::Vec2 point);
  void tapSomeTarget();
  void dragATool();
  void scrollAList();
  void drag(reef::Vec2 from, reef::Vec2 to);
  void twoFingers();
  void keyBack();
  void frames(int count);
  // Answers a video the game asked the host for since the last event.
  void answerVideoRequests();
  void video(const std::string& result, const std::string& kind);
  bool check();
  bool checkSavedFile();
  void onGoldChanged(int total);
  // Back keys (and the yes or OK of any box that asks) until the title
  // screen, within 10 s of game time.
  bool findWayBack();

  // Where the widgets that take touches are, front-most popup first when
  // one is open, and the title screen's start button.
  std::vector<reef::Vec2> targets();
  reef::Vec2 randomPoint();
  reef::Vec2 centreOf(reef::Node* node);
  void record(const std::string& line);

  reef::AutomationDriver& driver_;
  std::mt19937 random_;
  reef::Size screen_;
  std::ofstream script_;
  std::string failure_;
  Figures figures_;

  std::optional<int> announcedGold_;  // the last total the economy posted
  std::set<int> owned_;               // entries owned on disk
  int consumableUnits_ = 0;
  struct stat savedStat_ = {};
  bool luckyDrawOpen_ = false;
  const void* lastHostCall_ = nullptr;
  uint64_t eventsAtLastCheck_ = 0;
};

}  // namespace monkey
