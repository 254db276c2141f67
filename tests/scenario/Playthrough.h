// The whole game in one run, as a child plays it from a fresh profile: the
// logo, the title screen, the hub, every room to its result, the photo, the
// first mission, a gift box's lucky draw and a house bought and moved into.
// After each step the settings file is read back from disk and checked.
//
// Every step starts and ends in the hub (but the first two), so that a game
// killed in the middle of one resumes by playing it again from the hub. The
// steps are written to a step log: "begin" with the saved state at its start,
// "expect" before every action that decides a reward or a purchase (what it
// may change), and "end" with the saved state once it is checked.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "scenario/RoomScenario.h"

class GameForm;
class DressRoomForm;

namespace scenario {

// What the settings file holds of the child's progress.
struct SavedState {
  int gold = 0;
  std::set<int> owned;  // sub-menu entries owned ("SubmenuItem<id>")
  bool makeupOpen = false, photoOpen = false;
  int house = -1;
  int pictures = 0;  // photos saved in the data folder

  static SavedState read(const std::string& dataDir);
  // "gold=120 owned=174,175 makeup=1 photo=0 house=174 pictures=0", and back.
  std::string text() const;
  static SavedState parse(const std::string& text);
};

// One line of the step log.
struct StepLine {
  std::string kind;  // "begin", "expect", "end"
  int step = -1;
  std::string name;
  SavedState state;              // begin and end
  int goldMin = 0, goldMax = 0;  // expect: the gold it may add (negative: spend)
  int ownedAdded = 0;            // expect: an entry it may add (0 none, -1 any one)
  long millis = 0;               // since the process started
};

class StepLog {
 public:
  explicit StepLog(std::string path) : path_(std::move(path)) {}
  // One write(2) per line: a kill never leaves half a line.
  void append(const std::string& line) const;
  std::vector<StepLine> read() const;
  // The first step that has no "end" line.
  int nextStep() const;

 private:
  std::string path_;
};

class Playthrough : public RoomScenario {
 public:
  static constexpr int kStartingGold = 100;  // commonData.json, record 1
  static constexpr int kFirstHouse = 174;
  static constexpr int kHouseToBuy = 176;

  struct Step {
    const char* name;
    void (Playthrough::*run)(reef::AutomationDriver&);
  };
  static const std::vector<Step>& steps();

 protected:
  void SetUp() override;

  // Plays the steps from `first` up to before `end` (the launch to the hub always comes first).
  void playFrom(reef::AutomationDriver& driver, int first, int end);
  void setLog(const std::string& path) { log_ = StepLog(path); }
  const StepLog& log() const { return log_; }
  SavedState saved() const { return SavedState::read(dataDir()); }

 private:
  // The steps.
  void launchToHome(reef::AutomationDriver& driver);
  void startToHub(reef::AutomationDriver& driver);
  void spaRoom(reef::AutomationDriver& driver);
  void makeupRoom(reef::AutomationDriver& driver);
  void dressRoom(reef::AutomationDriver& driver);
  void photoRoom(reef::AutomationDriver& driver);
  void firstMission(reef::AutomationDriver& driver);
  void giftBoxAndLuckyDraw(reef::AutomationDriver& driver);
  void savingUp(reef::AutomationDriver& driver);
  void houseShop(reef::AutomationDriver& driver);

  // Room play, from the room's first page to its last tool (no end).
  void playSpa(reef::AutomationDriver& driver);
  void playMakeup(reef::AutomationDriver& driver);
  void playDress(reef::AutomationDriver& driver);
  // A tap on the room's door, the loading screen, into the room.
  void enterByDoor(reef::AutomationDriver& driver, EGameRoom room);
  // The customer's dialog, if it is up, ended by a tap.
  void endMissionDialog(reef::AutomationDriver& driver);
  // Right until the well-done popup, its next button, the result counted and
  // saved, the coins, then the house button back to the hub.
  void finishRoom(reef::AutomationDriver& driver, const std::string& shotPrefix);
  // A sub-menu entry of the current tool, unlocked first by video or gold as a child would.
  void chooseEntry(reef::AutomationDriver& driver, GameForm* form, int entry);
  void pickDress(reef::AutomationDriver& driver, DressRoomForm* form, int tool, int entry);
  // The gold the room's result will count now.
  int roomWorth() const;
  void expect(int goldMin, int goldMax, int ownedAdded);
  void backToHub(reef::AutomationDriver& driver);
  // Each screen is kept once, the first time it comes (none in a resumed game).
  void shotHere(reef::AutomationDriver& driver, const std::string& name);
  std::string once(const std::string& name);

  StepLog log_{""};
  bool resumed_ = false;
  std::set<std::string> shotsTaken_;
};

}  // namespace scenario
