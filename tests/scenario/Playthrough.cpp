/*
 * Plays a whole game through its own windows as an ordered table of steps and checks along the way
 * what has reached the disk. playFrom walks the table from the launch. A room step goes in with
 * enterByDoor, works the tools, and lets finishRoom check the gold and return to the hub. Checks
 * compare SavedState snapshots, read afresh from the data folder, with each other, the live Player
 * and the open forms. StepLog keeps begin, expect and end lines, from which nextStep finds where a
 * killed game resumes. An ASSERT only leaves its own function, hence the HasFatalFailure tests
 * after calls.
 */
#include "scenario/Playthrough.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/Game/DressBoyForm.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/MakeupForm.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/SpaForm.h"
#include "GUI/HouseForm.h"
#include "GUI/LuckyDraw.h"
#include "GUI/MagazineForm.h"
#include "GUI/PictureWriter.h"
#include "GUI/SelectForm.h"
#include "GUI/UILuckyForm.h"
#include "GUI/UIManager.h"
#include "anim/SkeletonAnimation.h"
#include "base/SettingsStore.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using reef::AutomationDriver;

// The first call fixes the origin, because the static is initialised then. The first line a
// process logs is therefore stamped with about 0, and later lines count from it. The steady clock
// keeps the differences right even if the system time is changed during a run.
long millisSinceStart() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
          .count());
}

Player& player() { return *EntityMgr::instance()->getPlayer(); }
// Null when the select window is not open or is not a SelectForm. It is looked up on each call
// because the hub is left and re-entered between rooms, so a kept pointer could outlive its form.
SelectForm* hub() { return dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT)); }

// Returns the first of these five windows that is open as a GameForm, whichever room that is, or
// null in the hub. Callers that need a room assert on the result.
GameForm* playForm() {
  for (WINDOW_ID id : {WINDOW_SPA, WINDOW_MAKEUP, WINDOW_DRESS, WINDOW_DRESS_BOY, WINDOW_CAMERA}) {
    if (auto* form = dynamic_cast<GameForm*>(UIManager::instance()->findForm(id))) return form;
  }
  return nullptr;
}

// Half the content size is the centre in the node's own coordinates. It goes through world space
// to window coordinates, which is what the driver's taps take.
reef::Vec2 middleOf(const reef::Node* node) {
  const reef::Size size = node->getContentSize();
  return reef::Director::instance().designToWindow(
      node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
}

// The photo room has no case of its own: it, and any value not listed, gets the last name.
const char* doorName(int room) {
  switch (room) {
    case ROOM_SPA:
      return "Image_spa";
    case ROOM_MAKEUP:
      return "Image_makeup";
    case ROOM_DRESS:
      return "Image_dresseup";
    default:
      return "Image_photo";
  }
}

// The tool whose sub-menu holds a customer's wish (docs/game/data.md, sub-menu ids).
int toolOfEntry(int entry) {
  // Both ends of a range are included, and the ranges do not overlap, so the order of the rows
  // does not matter. Entry 19 falls in 18 to 21 and gives ITEM_TYPE_TOOL_23. Tool 42 has two rows
  // because its entries are not contiguous.
  const struct {
    int first, last, tool;
  } groups[] = {{1, 4, ITEM_TYPE_TIEPIAN_14},
                {5, 8, ITEM_TYPE_TOOL_17},
                {10, 13, ITEM_TYPE_REPLACE_20},
                {14, 17, ITEM_TYPE_REPLACE_21},
                {18, 21, ITEM_TYPE_TOOL_23},
                {22, 25, ITEM_TYPE_TOOL_24},
                {26, 29, ITEM_TYPE_TOOL_27},
                {30, 33, ITEM_TYPE_TOOL_31},
                {50, 53, ITEM_TYPE_REPLACE_35},
                {54, 57, ITEM_TYPE_REPLACE_38},
                {100, 105, 40},
                {110, 113, 36},
                {120, 123, 39},
                {130, 133, 37},
                {160, 163, 42},
                {196, 200, 42}};
  for (const auto& group : groups) {
    if (entry >= group.first && entry <= group.last) return group.tool;
  }
  // Entries in the gaps, such as 9 or 60, belong to no listed tool. firstMission asserts on this
  // value before it uses the tool.
  return -1;
}

}  // namespace

// ---- saved state and step log

SavedState SavedState::read(const std::string& dataDir) {
  SavedState state;
  // A store of its own is opened on every read, so the values come from the file and not from what
  // the running game holds in memory. A change the game has not written yet does not show here.
  reef::SettingsStore disk;
  disk.open((fs::path(dataDir) / "settings.json").string());
  // A file without the gold key reads as 100, the starting gold, so a fresh profile compares equal
  // before anything has been written.
  state.gold = disk.getInteger(Player::kTotalGoldKey, Playthrough::kStartingGold);
  const std::string prefix = Player::kSubMenuKeyPrefix;
  for (const std::string& key : disk.keys()) {
    // rfind with position 0 only matches at the start of the key, so this is a prefix test. The
    // rest of the key is the id: "SubmenuItem175" gives 175. Keys stored as false are not counted
    // as owned.
    if (key.rfind(prefix, 0) == 0 && disk.getBool(key, false))
      state.owned.insert(std::atoi(key.c_str() + prefix.size()));
  }
  state.makeupOpen = disk.getBool(Player::kMakeupLockKey, false);
  state.photoOpen = disk.getBool(Player::kCameraLockKey, false);
  state.house = disk.getInteger(Player::kCurrHouseKey, -1);
  const fs::path pictures = fs::path(dataDir) / "Pictures";
  std::error_code error;
  // The error_code overloads do not throw. While the Pictures folder does not exist yet, the
  // iterator starts out equal to end and the count stays 0.
  for (fs::directory_iterator it(pictures, error), end; !error && it != end; it.increment(error)) {
    // The condition adds 1 or 0. Names that begin with a dot are left out even when they end in
    // .png.
    state.pictures += it->path().extension() == ".png" && it->path().filename().string()[0] != '.';
  }
  return state;
}

// The set is ordered, so equal states give equal text. An empty set is written as "-" so that the
// word keeps a value, which parse then skips. The flags come out as 1 or 0, the form parse
// compares with.
std::string SavedState::text() const {
  std::ostringstream out;
  out << "gold=" << gold << " owned=";
  if (owned.empty()) out << "-";
  for (auto id = owned.begin(); id != owned.end(); ++id) out << (id == owned.begin() ? "" : ",") << *id;
  out << " makeup=" << makeupOpen << " photo=" << photoOpen << " house=" << house << " pictures=" << pictures;
  return out.str();
}

// Accepts a whole log line as well as the output of text(). Words without "=" such as "begin 2
// spa" are passed over, and so are unknown keys such as "t=1500". Fields that are not mentioned
// keep their defaults, while a number that cannot be read makes std::stoi throw.
SavedState SavedState::parse(const std::string& text) {
  SavedState state;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
    if (key == "gold") state.gold = std::stoi(value);
    if (key == "makeup") state.makeupOpen = value == "1";
    if (key == "photo") state.photoOpen = value == "1";
    if (key == "house") state.house = std::stoi(value);
    if (key == "pictures") state.pictures = std::stoi(value);
    if (key == "owned" && value != "-") {
      std::istringstream ids(value);
      std::string id;
      while (std::getline(ids, id, ',')) state.owned.insert(std::stoi(id));
    }
  }
  return state;
}

void StepLog::append(const std::string& line) const {
  // The log starts out with no path, so a run that never calls setLog plays the same steps and
  // writes nothing.
  if (path_.empty()) return;
  const std::string text = line + " t=" + std::to_string(millisSinceStart()) + "\n";
  // The file is opened in append mode for each line, so lines from a resumed process follow those
  // of the killed one and nothing stays open between steps.
  const int file = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  // Leaves the function on failure, so the write below never gets a bad descriptor.
  ASSERT_GE(file, 0) << path_;
  EXPECT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(file);
}

// The first word decides how a line is read. A file that cannot be opened gives an empty list, the
// same as a run that has not started.
std::vector<StepLine> StepLog::read() const {
  std::vector<StepLine> lines;
  std::ifstream in(path_);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    StepLine line;
    words >> line.kind;
    if (line.kind == "begin" || line.kind == "end") {
      words >> line.step >> line.name;
      line.state = SavedState::parse(text);
    } else if (line.kind == "expect") {
      std::string word;
      while (words >> word) {
        // Reverses the format of Playthrough::expect. "gold=0..300 owned=any" gives goldMin 0,
        // goldMax 300 and ownedAdded -1. The 6 below is the length of "owned=".
        if (word.rfind("gold=", 0) == 0)
          std::sscanf(word.c_str(), "gold=%d..%d", &line.goldMin, &line.goldMax);
        if (word.rfind("owned=", 0) == 0)
          line.ownedAdded = word == "owned=any" ? -1 : std::atoi(word.c_str() + 6);
      }
    } else if (line.kind != "launch") {
      // Unknown kinds are dropped. Launch lines are kept, but only with their kind and time: the
      // number after the word is not stored.
      continue;
    }
    // append puts the time last, so the search runs from the end. The 3 skips the blank, the t and
    // the equals sign.
    const size_t at = text.rfind(" t=");
    if (at != std::string::npos) line.millis = std::atol(text.c_str() + at + 3);
    lines.push_back(line);
  }
  return lines;
}

// Only end lines count, so a step that was begun and then cut off is played again. With ends for
// 0, 1 and 2 and a begin for 3, the result is 3. An empty log gives 0, and repeated end lines do
// no harm because the highest one wins.
int StepLog::nextStep() const {
  int next = 0;
  for (const StepLine& line : read()) {
    if (line.kind == "end") next = std::max(next, line.step + 1);
  }
  return next;
}

// ---- the run

const std::vector<Playthrough::Step>& Playthrough::steps() {
  // A step's index is its number in the log, so reordering the table changes what an existing log
  // means. The order also carries the story: the spa opens the makeup and dress rooms, makeup
  // opens the photo room, and savings pays for the shop. The first two entries must remain the way
  // to the hub, since playFrom repeats them on every launch.
  static const std::vector<Step> table = {
      {"logo", &Playthrough::launchToHome},    {"hub", &Playthrough::startToHub},
      {"spa", &Playthrough::spaRoom},          {"makeup", &Playthrough::makeupRoom},
      {"dress", &Playthrough::dressRoom},      {"photo", &Playthrough::photoRoom},
      {"mission", &Playthrough::firstMission}, {"lucky", &Playthrough::giftBoxAndLuckyDraw},
      {"savings", &Playthrough::savingUp},     {"shop", &Playthrough::houseShop},
  };
  return table;
}

void Playthrough::SetUp() {
  RoomScenario::SetUp();
  // The override needs both numbers, as in "1280x720". If the variable is unset or does not parse,
  // the screen is left as the base class set it up.
  int width = 0, height = 0;
  if (const char* size = std::getenv("LAGOONA_SCREENSHOT_SIZE");
      size && std::sscanf(size, "%dx%d", &width, &height) == 2)
    setScreen(width, height);
}

// With first 4 and end 10, steps 0 and 1 run without log lines, 2 and 3 are skipped, and 4 to 9
// run with begin and end lines. An end beyond the table is cut to its size.
void Playthrough::playFrom(AutomationDriver& driver, int first, int end) {
  // Any start after step 0 counts as resumed. That turns off all screenshots and the checks that
  // only hold for a fresh profile.
  resumed_ = first > 0;
  log_.append("launch " + std::to_string(first));
  const std::vector<Step>& table = steps();
  for (int index = 0; index < std::min(end, static_cast<int>(table.size())); ++index) {
    // The launch to the hub is played on every launch; logged only the first time.
    if (index < first && index > 1) continue;
    const bool logged = index >= first;
    SCOPED_TRACE(std::string("step ") + table[index].name);
    if (logged)
      log_.append("begin " + std::to_string(index) + " " + table[index].name + " " + saved().text());
    (this->*table[index].run)(driver);
    // Returning before the end line leaves the step open in the log, so nextStep names it again. A
    // failed EXPECT does not stop here: the step is still logged as ended.
    if (HasFatalFailure()) return;
    if (logged) log_.append("end " + std::to_string(index) + " " + table[index].name + " " + saved().text());
  }
}

// Must be called before the tap that changes gold or ownership, so that after a kill the log
// already holds the change that may or may not have reached the disk. expect(0, 300, -1) writes
// "expect gold=0..300 owned=any", and spending is written as a negative range.
void Playthrough::expect(int goldMin, int goldMax, int ownedAdded) {
  log_.append("expect gold=" + std::to_string(goldMin) + ".." + std::to_string(goldMax) +
              " owned=" + (ownedAdded < 0 ? std::string("any") : std::to_string(ownedAdded)));
}

// Gives the name back on its first use and an empty string afterwards. Asking already uses the
// name up, so call it only where the shot is really taken. In a resumed game nothing is recorded,
// because the first test cuts the insert off.
std::string Playthrough::once(const std::string& name) {
  return resumed_ || !shotsTaken_.insert(name).second ? "" : name;
}

void Playthrough::shotHere(AutomationDriver& driver, const std::string& name) {
  if (!once(name).empty()) shot(driver, name);
}

// ---- the steps

void Playthrough::launchToHome(AutomationDriver& driver) {
  driver.wait(1.0f);
  // The logo must still be up after 1.0 second and the title screen must have replaced it by 3.3
  // seconds, so a change to the logo's timing shows here.
  ASSERT_EQ(sceneId(), SCENE_LOGO);
  shotHere(driver, "logo");
  driver.wait(2.3f);
  ASSERT_EQ(sceneId(), SCENE_HOME);
  driver.wait(1.0f);
  shotHere(driver, "home");
  // A resumed game already has gold, entries and a house on disk, so the checks for an untouched
  // profile below would fail.
  if (resumed_) return;
  const SavedState state = saved();
  EXPECT_EQ(state.gold, kStartingGold);
  EXPECT_TRUE(state.owned.empty());
  EXPECT_FALSE(state.makeupOpen);
  EXPECT_EQ(state.house, -1);
}

void Playthrough::startToHub(AutomationDriver& driver) {
  tapNode(driver, "Panel_start");
  driver.wait(1.5f);
  ASSERT_EQ(sceneId(), SCENE_SELECT);
  ASSERT_NE(hub(), nullptr);
  driver.wait(1.6f);  // the ripple, and any curtains earned
  if (resumed_) return;
  shotHere(driver, "hub_first");
  const SavedState state = saved();
  // launchToHome saw -1 here, so the first house is saved somewhere between the title screen and
  // the open hub.
  EXPECT_EQ(state.house, kFirstHouse);
  EXPECT_FALSE(state.makeupOpen);
  EXPECT_FALSE(state.photoOpen);
  EXPECT_TRUE(SelectForm::isRoomLocked(ROOM_MAKEUP));
  EXPECT_TRUE(SelectForm::isRoomLocked(ROOM_PHOTO));
  EXPECT_EQ(state.gold, kStartingGold);
  // The locked doors answer with their tip.
  const reef::Vec2 point = windowPointOf(hub()->getDoor(ROOM_PHOTO), {80, 90});
  driver.tapAt(point);
  driver.wait(0.6f);
  shotHere(driver, "hub_locked_tip");
  tapNode(driver, "Button_ok");
  driver.wait(0.6f);
  // The tap on the locked door must only have shown the tip. A room left chosen would mean the hub
  // is about to leave for it.
  EXPECT_FALSE(hub()->isRoomChosen());
}

void Playthrough::spaRoom(AutomationDriver& driver) {
  // Taken at the start of this attempt, so the comparison also holds when the step is replayed
  // after a kill.
  const SavedState before = saved();
  enterByDoor(driver, ROOM_SPA);
  if (HasFatalFailure()) return;
  playSpa(driver);
  if (HasFatalFailure()) return;
  finishRoom(driver, "spa");
  if (HasFatalFailure()) return;
  shotHere(driver, "hub_after_spa");
  const SavedState after = saved();
  EXPECT_GT(after.gold, before.gold) << "the spa pays";
  EXPECT_TRUE(after.makeupOpen) << "the curtains of the makeup and dress rooms opened";
  EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_MAKEUP));
  EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_DRESS));
  EXPECT_TRUE(SelectForm::isRoomLocked(ROOM_PHOTO));
}

void Playthrough::makeupRoom(AutomationDriver& driver) {
  enterByDoor(driver, ROOM_MAKEUP);
  if (HasFatalFailure()) return;
  playMakeup(driver);
  if (HasFatalFailure()) return;
  finishRoom(driver, "makeup");
  if (HasFatalFailure()) return;
  shotHere(driver, "hub_all_open");
  EXPECT_TRUE(saved().photoOpen) << "the photo room opened";
  EXPECT_FALSE(SelectForm::isRoomLocked(ROOM_PHOTO));
}

void Playthrough::dressRoom(AutomationDriver& driver) {
  enterByDoor(driver, ROOM_DRESS);
  if (HasFatalFailure()) return;
  playDress(driver);
  if (HasFatalFailure()) return;
  finishRoom(driver, "dress");
}

void Playthrough::photoRoom(AutomationDriver& driver) {
  const SavedState before = saved();
  enterByDoor(driver, ROOM_PHOTO);
  if (HasFatalFailure()) return;
  auto* camera = dynamic_cast<CameraForm*>(form(WINDOW_CAMERA));
  ASSERT_NE(camera, nullptr);
  // The boy gets dressed in his own room, then comes back to the studio.
  tapNode(driver, "Button_yifu");
  driver.wait(1.0f);
  auto* boy = dynamic_cast<DressBoyForm*>(form(WINDOW_DRESS_BOY));
  ASSERT_NE(boy, nullptr);
  pickDress(driver, boy, 44, 183);
  pickDress(driver, boy, 45, 187);
  pickDress(driver, boy, 46, 169);
  pickDress(driver, boy, 47, 172);
  if (HasFatalFailure()) return;
  shotHere(driver, "dress_boy");
  tapNode(driver, "Button_tocamera");
  driver.wait(1.0f);
  // Looked up again because the boy's room was opened in between, so the pointer from before must
  // not be relied on.
  camera = dynamic_cast<CameraForm*>(form(WINDOW_CAMERA));
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(player().boyHidden);
  // The second backdrop from the film strip.
  tapSubMenuEntry(driver, camera, 165);
  if (HasFatalFailure()) return;
  driver.wait(0.6f);
  auto* studio = dynamic_cast<BgForm*>(form(WINDOW_BACKGROUND));
  ASSERT_NE(studio, nullptr);
  EXPECT_EQ(studio->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  shotHere(driver, "photo_room");

  tapNode(driver, "Button_danfan");
  driver.wait(0.6f);
  const reef::Vec2 top = windowPointOf(camera->getFocusScroll(), {40, 240});
  const reef::Vec2 bottom = windowPointOf(camera->getFocusScroll(), {40, 40});
  driver.drag(top, bottom, 0.6f);
  driver.wait(1.0f);
  shotHere(driver, "viewfinder");
  // The first photo gives the second house.
  if (!before.owned.count(175)) expect(0, 0, 175);
  // The house is saved at the shutter, so its expect line has to be in the log before this tap. A
  // replay that already owns 175 writes none, as there is nothing left to gain.
  tapNode(driver, "Button_paizhao");
  driver.wait(1.2f);
  auto* cover = dynamic_cast<MagazineForm*>(form(WINDOW_MAGAZINE));
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(saved().owned.count(175)) << "house 175 saved at the shutter";
  shotHere(driver, "magazine_cover");
  tapNode(driver, "Button_photos");
  // Waits for the picture writer and then runs one frame, up to 600 times, until the number of
  // pictures on disk changes. The check after the loop then asks for exactly one more, so a cover
  // written twice by then would fail too.
  for (int frame = 0; frame < 600 && saved().pictures == before.pictures; ++frame) {
    PictureWriter::instance().waitUntilIdle();
    driver.frames(1);
  }
  EXPECT_EQ(saved().pictures, before.pictures + 1) << "the cover is in the pictures folder";
  driver.wait(1.2f);
  shotHere(driver, "photo_saved");
  if (form(WINDOW_DIALOG)) {  // "saved"
    tapNode(driver, "Button_ok");
    driver.wait(0.6f);
  }
  tapNode(driver, "Button_close");
  driver.wait(0.8f);
  EXPECT_EQ(form(WINDOW_MAGAZINE), nullptr);

  tapNode(driver, "Button_house");
  driver.wait(1.0f);
  ASSERT_EQ(sceneId(), SCENE_SELECT);
  driver.wait(0.8f);
  // The house given by this photo is shown off in the hub, once.
  if (!before.owned.count(175)) {
    // Only expected when this attempt earned the house. If 175 was already owned at the start, the
    // popup may have been shown before the kill.
    EXPECT_NE(form(WINDOW_CONGRATULATION), nullptr) << "the second house's congratulation";
    shotHere(driver, "hub_new_house");
  }
  driver.wait(4.0f);
  EXPECT_EQ(form(WINDOW_CONGRATULATION), nullptr);
  const SavedState after = saved();
  EXPECT_TRUE(after.owned.count(175));
  EXPECT_EQ(after.gold, before.gold) << "a photo costs nothing";
}

void Playthrough::firstMission(AutomationDriver& driver) {
  // The hub is open on a visit with every room open: a customer asks for something.
  ASSERT_NE(hub(), nullptr);
  // Both are read before the door is opened, since they decide which room to enter and which entry
  // to choose. A wish below 0 means that no customer is there.
  const int room = player().missionRoom, wish = player().missionItemId;
  ASSERT_GE(wish, 0) << "no customer came";
  ASSERT_TRUE(room == ROOM_SPA || room == ROOM_MAKEUP || room == ROOM_DRESS) << room;
  const int tool = toolOfEntry(wish);
  ASSERT_GE(tool, 0) << "entry " << wish;
  // At the visit that showed off the new house she comes once it has been shown.
  const auto arrived = [&] {
    // Either her dialog or her picture counts as arrived. The hub is fetched on each poll, and a
    // missing form or image just means not yet.
    const SelectForm* form = hub();
    return form && ((form->getMissionLayer() && form->getMissionLayer()->isVisible()) ||
                    (form->getCustomerImage() && form->getCustomerImage()->isVisible()));
  };
  // Polls ten times a second for at most 10 seconds and stops as soon as she is there.
  for (int tenth = 0; tenth < 100 && !arrived(); ++tenth) driver.wait(0.1f);
  ASSERT_TRUE(arrived()) << "the customer came";
  driver.wait(0.6f);  // her speech box slides up
  shotHere(driver, "mission_dialog");
  endMissionDialog(driver);
  shotHere(driver, "mission");

  enterByDoor(driver, static_cast<EGameRoom>(room));
  if (HasFatalFailure()) return;
  if (room == ROOM_DRESS) {
    playDress(driver);
    if (HasFatalFailure()) return;
    auto* dress = dynamic_cast<DressRoomForm*>(form(WINDOW_DRESS));
    ASSERT_NE(dress, nullptr);
    // The wish comes last because playDress makes its own choices with the same tools. The other
    // way round, it would choose entry 101 with tool 40 after a wished dress.
    pickDress(driver, dress, tool, wish);
  } else {
    if (room == ROOM_SPA) playSpa(driver);
    if (room == ROOM_MAKEUP) playMakeup(driver);
    if (HasFatalFailure()) return;
    // Back to the page of the wish, its tool, the entry.
    GameForm* game = playForm();
    ASSERT_NE(game, nullptr);
    const ItemSubMenu* entry = player().getItemSubMenuList()->getItemSubMenuByID(wish);
    ASSERT_NE(entry, nullptr);
    // playMakeup and playSpa stop on the last page, so the way to the wish is only ever backwards.
    // The limit of ten turns keeps a page that does not change from looping forever; the assert
    // below then reports it.
    for (int turn = 0; turn < 10 && game->getCurrentPage() > entry->page; ++turn) turnPage(driver, false);
    ASSERT_EQ(game->getCurrentPage(), entry->page);
    // The local variable hides the method of the same name, hence the this.
    ItemBase* item = this->tool(tool);
    ASSERT_NE(item, nullptr);
    const reef::ui::ImageView* image = item->getItemImage();
    // A node's position is given in its parent's coordinates, so the parent does the conversion,
    // not the image.
    driver.tapAt(toWindow(image->getParent()->convertToWorldSpace(image->getPosition())));
    driver.wait(0.6f);
    chooseEntry(driver, game, wish);
  }
  if (HasFatalFailure()) return;
  EXPECT_TRUE(player().missionItemApplied) << "the wish " << wish << " is on her";
  shotHere(driver, "mission_applied");
  // Read while the room is still open, because finishRoom ends back in the hub. With the wish
  // applied, roomWorth returns double the sum.
  const int worth = roomWorth();
  finishRoom(driver, "mission");
  if (HasFatalFailure()) return;
  EXPECT_GT(worth, 0);
  EXPECT_EQ(worth % 2, 0) << "doubled";
}

void Playthrough::giftBoxAndLuckyDraw(AutomationDriver& driver) {
  ASSERT_NE(hub(), nullptr);
  endMissionDialog(driver);
  // The box drops some time after the hub opens. It is awaited for up to 12 seconds, one second at
  // a time.
  for (int second = 0; second < 12 && !hub()->getGiftBox(); ++second) driver.wait(1.0f);
  ASSERT_NE(hub()->getGiftBox(), nullptr) << "a video is ready: the gift box drops";
  driver.wait(1.0f);
  shotHere(driver, "gift_box");
  driver.tapAt(windowPointOf(hub()->getGiftBox(), {0, 60}));
  driver.wait(0.6f);
  ASSERT_NE(form(WINDOW_VIDEO), nullptr);
  shotHere(driver, "gift_video");
  tapNode(driver, "Button_video");
  ASSERT_TRUE(driver.video("0", "BaoXiang"));
  driver.wait(0.6f);
  auto* lucky = dynamic_cast<UILuckyForm*>(form(WINDOW_LUCKY));
  ASSERT_NE(lucky, nullptr);
  shotHere(driver, "lucky_draw_closed");
  const SavedState before = saved();
  // The prize is unknown until the tap, so the line allows for every outcome: up to 300 gold, or
  // any one entry.
  expect(0, 300, -1);
  tapNode(driver, "Button_3");
  const LuckyPrize* prize = lucky->getChosenPrize();
  ASSERT_NE(prize, nullptr);
  const SavedState after = saved();
  // For a gold prize the value is the amount to add; for the other kinds it is the id of the entry
  // won, and the gold must stay the same.
  if (prize->kind == LuckyPrize::kGold) {
    EXPECT_EQ(after.gold, before.gold + prize->value) << "saved at the tap";
  } else {
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_TRUE(after.owned.count(prize->value)) << "item " << prize->value;
  }
  driver.wait(3.0f);
  shotHere(driver, "lucky_draw");
  driver.wait(7.5f);
  EXPECT_EQ(form(WINDOW_LUCKY), nullptr);
  driver.wait(5.0f);
  EXPECT_EQ(hub()->getChildByTag(SelectForm::kPrizeMaskTag), nullptr);
  // Read again once the animation is over and compared with the state right after the tap, so a
  // prize paid a second time at the end would be noticed.
  const SavedState settled = saved();
  EXPECT_EQ(settled.gold, after.gold);
  EXPECT_EQ(settled.owned, after.owned);
}

void Playthrough::savingUp(AutomationDriver& driver) {
  // A child dresses the heroine again and again until the house is paid for
  // (the dress room pays the most gold for the time it takes).
  const int price = player().getItemSubMenuList()->getItemSubMenuByID(kHouseToBuy)->price;
  // The saved gold is read again before each visit, so the loop stops as soon as the price is
  // covered, and a resumed game that already has enough plays no visit. Twelve visits is the
  // limit; the check after the loop fails if they were not enough.
  for (int visit = 0; visit < 12 && saved().gold < price; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    const int goldBefore = saved().gold;
    enterByDoor(driver, ROOM_DRESS);
    if (HasFatalFailure()) return;
    playDress(driver);
    if (HasFatalFailure()) return;
    finishRoom(driver, "");
    if (HasFatalFailure()) return;
    EXPECT_GT(saved().gold, goldBefore);
  }
  EXPECT_GE(saved().gold, price);
}

void Playthrough::houseShop(AutomationDriver& driver) {
  ASSERT_NE(hub(), nullptr);
  endMissionDialog(driver);
  const SavedState before = saved();
  tapNode(driver, "Button_houselevel");
  driver.wait(1.0f);
  auto* shop = dynamic_cast<HouseForm*>(form(WINDOW_HOUSE));
  ASSERT_NE(shop, nullptr);
  const auto showHouse = [&](int id) {
    reef::ui::ScrollView* list = shop->getHouseList();
    reef::ui::ImageView* house = shop->getHouseImage(id);
    ASSERT_NE(house, nullptr);
    // Moves the list so that the house's middle lies at half the visible width. With a list 800
    // wide and a house at 1500, the container goes to 400 - 1500 = -1100, which shows the house at
    // 400. The frame that follows lets the new position take effect before a tap is aimed.
    list->setInnerContainerPosition({list->getContentSize().width * 0.5f - house->getPositionX(), 0});
    driver.frames(1);
  };
  showHouse(kHouseToBuy);
  // The assert in the lambda only leaves the lambda, so the step has to stop here itself.
  if (HasFatalFailure()) return;
  shotHere(driver, "hub_shop");
  const int price = player().getItemSubMenuList()->getItemSubMenuByID(kHouseToBuy)->price;
  // Skipped on a replay when the purchase had already reached the disk. Otherwise the tap would
  // not bring up the buy tip and the price would be expected twice.
  if (!before.owned.count(kHouseToBuy)) {
    driver.tapAt(middleOf(shop->getHouseImage(kHouseToBuy)));
    driver.wait(0.9f);
    ASSERT_NE(form(WINDOW_BUY_TIP), nullptr);
    shotHere(driver, "hub_buy_tip");
    expect(-price, -price, kHouseToBuy);
    tapNode(driver, "Button_yes");
    driver.wait(0.6f);
    const SavedState bought = saved();
    EXPECT_EQ(bought.gold, before.gold - price);
    EXPECT_TRUE(bought.owned.count(kHouseToBuy));
    EXPECT_EQ(bought.house, before.house) << "bought, not moved into yet";
    shotHere(driver, "hub_house_bought");
    driver.wait(3.0f);  // the congratulation, then the shop grows back
    // The shop has been shrunk and grown back meanwhile, so the house is centred again before its
    // position is used for the next tap.
    showHouse(kHouseToBuy);
    if (HasFatalFailure()) return;
  }
  if (before.house != kHouseToBuy) {
    // The same tap as for buying, but on a house that is now owned it moves her in instead of
    // asking for gold.
    driver.tapAt(middleOf(shop->getHouseImage(kHouseToBuy)));
    driver.wait(1.5f);
    EXPECT_EQ(form(WINDOW_HOUSE), nullptr) << "moving in closes the shop";
  } else {
    // Resumed after a kill that came once she had moved in: the house she
    // lives in answers nothing, so the shop is closed with the back key.
    driver.keyBack();
    driver.wait(1.5f);
    EXPECT_EQ(form(WINDOW_HOUSE), nullptr);
  }
  shotHere(driver, "hub_new_home");
  const SavedState after = saved();
  EXPECT_EQ(after.house, kHouseToBuy);
  EXPECT_TRUE(after.owned.count(kHouseToBuy));
  // The live player and the settings file must agree on the new home.
  EXPECT_EQ(player().currHouseId, kHouseToBuy);
}

// ---- room play

void Playthrough::enterByDoor(AutomationDriver& driver, EGameRoom room) {
  ASSERT_EQ(sceneId(), SCENE_SELECT);
  // Does nothing when no dialog is up, so it can be called for every door. The dialog is ended
  // before the door is tapped.
  endMissionDialog(driver);
  ASSERT_FALSE(SelectForm::isRoomLocked(room)) << "room " << room;
  tapNode(driver, doorName(room));
  driver.wait(0.8f);
  // The loading window must be up 0.8 seconds after the tap, and the game scene must have replaced
  // it 3 seconds later.
  ASSERT_NE(form(WINDOW_LOADING), nullptr) << "room " << room;
  shotHere(driver, "loading");
  driver.wait(3.0f);
  ASSERT_EQ(sceneId(), SCENE_GAME);
  EXPECT_EQ(player().currentRoom, room);
  driver.wait(1.0f);  // the entry ripple
  ASSERT_NE(playForm(), nullptr);
}

void Playthrough::endMissionDialog(AutomationDriver& driver) {
  SelectForm* form = hub();
  if (!form || !form->getMissionLayer() || !form->getMissionLayer()->isVisible()) return;
  tapNode(driver, "Panel_geceng");
  driver.wait(2.5f);
}

void Playthrough::playSpa(AutomationDriver& driver) {
  // Both tools of this page work on the same list, which is collected once before the first of
  // them starts. The assert that follows also keeps foam.size() - 1 from wrapping round on an
  // empty list.
  const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
  ASSERT_FALSE(foam.empty());
  shotHere(driver, "spa");
  useToolOnEach(driver, ITEM_TYPE_XIFAYE, foam, 0.7f, once("spa_page0"), foam.size() - 1);
  useToolOnEach(driver, ITEM_TYPE_TOOL_1, foam);
  driver.wait(0.6f);

  turnPage(driver, true);
  const std::vector<MonsterBase*> cream = ofType(blemishesOf(ITEM_TYPE_HUFASU), MONSTER_TYPE_PAOMO_0);
  useToolOnEach(driver, ITEM_TYPE_HUFASU, cream);
  useToolOnEach(driver, ITEM_TYPE_TOOL_3, cream, 0.7f, once("spa_page1"), 2);
  driver.wait(0.6f);

  turnPage(driver, true);
  const std::vector<MonsterBase*> drops = blemishesOf(ITEM_TYPE_CHUIFENGJI);
  // The first drop is used by itself twice below, so the list must not be empty.
  ASSERT_FALSE(drops.empty());
  useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, drops, 0.7f, once("spa_page2"), 1);
  useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, {drops[0]});
  useToolOnEach(driver, ITEM_TYPE_HAIR, {drops[0]});

  turnPage(driver, true);
  useToolOnEach(driver, ITEM_TYPE_XIMIANNAI, blemishesOf(ITEM_TYPE_XIMIANNAI));
  useToolOnEach(driver, ITEM_TYPE_TOOL_7, blemishesOf(ITEM_TYPE_TOOL_7));
  const std::vector<MonsterBase*> stains = ofType(blemishesOf(ITEM_TYPE_TOOL_8), MONSTER_TYPE_SHUIZI_6);
  useToolOnEach(driver, ITEM_TYPE_TOOL_8, twice(stains), 1.1f, once("spa_page3"), 0);

  turnPage(driver, true);
  useToolOnEach(driver, ITEM_TYPE_ZHENGLIAN, lowestFirst(blemishesOf(ITEM_TYPE_ZHENGLIAN)));
  const std::vector<MonsterBase*> pimples = blemishesOf(ITEM_TYPE_QUDOU_10);
  useToolOnEach(driver, ITEM_TYPE_QUDOU_10, pimples);
  useToolOnEach(driver, ITEM_TYPE_QUDOU_11, twice(pimples), 1.1f, once("spa_page4"), 1);
  useToolOnEach(driver, ITEM_TYPE_TOOL_12, twice(blemishesOf(ITEM_TYPE_TOOL_12)), 1.1f);

  turnPage(driver, true);
  const std::vector<MonsterBase*> spots = blemishesOf(ITEM_TYPE_TIEPIAN_13);
  for (MonsterBase* spot : spots) useToolOnEach(driver, ITEM_TYPE_TIEPIAN_13, {spot});
  // Variant 2 is one of the entries 1 to 4 that toolOfEntry assigns to this tool. It is chosen
  // before the tool is used.
  chooseVariant(driver, ITEM_TYPE_TIEPIAN_14, 2);
  driver.wait(0.6f);
  if (!spots.empty()) useToolOnEach(driver, ITEM_TYPE_TIEPIAN_14, {spots[0]});
  useToolOnEach(driver, ITEM_TYPE_TOOL_15, blemishesOf(ITEM_TYPE_TOOL_15), 0.7f, once("spa_page5"), 1);
  driver.wait(5.0f);

  turnPage(driver, true);
  useToolOnEach(driver, ITEM_TYPE_TOOL_16, blemishesOf(ITEM_TYPE_TOOL_16));
  paintOver(driver, ITEM_TYPE_TOOL_17, blemishesOf(ITEM_TYPE_TOOL_17), 24, once("spa_page6"));

  turnPage(driver, true);
  // The blackheads sit close together: a child dabs until none is left.
  for (int round = 0; round < 4 && !blemishesOf(ITEM_TYPE_TOOL_18).empty(); ++round)
    useToolOnEach(driver, ITEM_TYPE_TOOL_18, blemishesOf(ITEM_TYPE_TOOL_18), 1.1f);
  useToolOnEach(driver, ITEM_TYPE_TOOL_19, blemishesOf(ITEM_TYPE_TOOL_19), 1.1f);
  shotHere(driver, "spa_page7");
}

void Playthrough::playMakeup(AutomationDriver& driver) {
  // Requires that the tool has something to paint and that it counts as done afterwards, which is
  // what earns the full coins in roomWorth. A failed assert only leaves the lambda; the rest of
  // the room still runs, and the callers of playMakeup notice the failure.
  const auto paint = [&](int type, float rowGap, const std::string& shotName) {
    const std::vector<MonsterBase*> boards = blemishesOf(type);
    ASSERT_FALSE(boards.empty()) << "tool " << type;
    paintOver(driver, type, boards, rowGap, shotName.empty() ? "" : once(shotName));
    EXPECT_EQ(useOf(type), ITEM_USE_DONE) << "tool " << type;
  };
  chooseVariant(driver, ITEM_TYPE_REPLACE_20, 11);
  chooseVariant(driver, ITEM_TYPE_REPLACE_21, 15);
  shotHere(driver, "makeup_page0");

  turnPage(driver, true);
  paint(ITEM_TYPE_TOOL_22, 28, "makeup_page1");
  // The variant is chosen before painting. Here and below the number must lie in the tool's own
  // range in toolOfEntry, as 19 does in 18 to 21.
  chooseVariant(driver, ITEM_TYPE_TOOL_23, 19);
  paint(ITEM_TYPE_TOOL_23, 16, "");

  turnPage(driver, true);
  chooseVariant(driver, ITEM_TYPE_TOOL_24, 23);
  paint(ITEM_TYPE_TOOL_24, 14, "");
  paint(ITEM_TYPE_TOOL_25, 6, "makeup_page2");
  paint(ITEM_TYPE_TOOL_26, 6, "");

  turnPage(driver, true);
  chooseVariant(driver, ITEM_TYPE_TOOL_27, 27);
  paint(ITEM_TYPE_TOOL_27, 9, "");
  paint(ITEM_TYPE_TOOL_28, 9, "makeup_page3");
  paint(ITEM_TYPE_TOOL_29, 6, "");

  turnPage(driver, true);
  paint(ITEM_TYPE_TOOL_30, 16, "");
  chooseVariant(driver, ITEM_TYPE_TOOL_31, 31);
  paint(ITEM_TYPE_TOOL_31, 6, "");
  paint(ITEM_TYPE_TOOL_32, 5, "makeup_page4");

  // The remover takes the freckles off one cheek again; perfume.
  turnPage(driver, true);
  // The remover has no list of its own here: it works on what ITEM_TYPE_TOOL_32 painted on the
  // page before, and only on the first of those boards.
  const std::vector<MonsterBase*> freckles = blemishesOf(ITEM_TYPE_TOOL_32);
  ASSERT_FALSE(freckles.empty());
  paintOver(driver, ITEM_TYPE_TOOL_33, {freckles.front()}, 6, once("makeup_page5"), 0.35f);
  useToolOnEach(driver, ITEM_TYPE_TOOL_34, blemishesOf(ITEM_TYPE_TOOL_34));
  driver.wait(0.6f);

  turnPage(driver, true);
  chooseVariant(driver, ITEM_TYPE_REPLACE_35, 51);
  chooseVariant(driver, ITEM_TYPE_REPLACE_38, 55);
  shotHere(driver, "makeup_page6");
}

void Playthrough::playDress(AutomationDriver& driver) {
  auto* dress = dynamic_cast<DressRoomForm*>(form(WINDOW_DRESS));
  ASSERT_NE(dress, nullptr);
  shotHere(driver, "dress");
  pickDress(driver, dress, 40, 101);  // a dress
  pickDress(driver, dress, 42, 161);  // a tail
  pickDress(driver, dress, 37, 131);  // a crown
  pickDress(driver, dress, 39, 120);  // a necklace
  driver.wait(0.5f);
  shotHere(driver, "dress_full");
  pickDress(driver, dress, 36, 111);  // earrings, close up
  driver.wait(0.5f);
  shotHere(driver, "dress_close");
}

void Playthrough::pickDress(AutomationDriver& driver, DressRoomForm* form, int tool, int entry) {
  reef::ui::ImageView* image = nullptr;
  for (int i = 0; i < DressRoomForm::kToolCount; ++i) {
    // The tag on the image holds the tool type, not its slot number, so the slots are searched.
    // Slots without an image are passed over.
    if (form->getToolImage(i) && form->getToolImage(i)->getTag() == tool) image = form->getToolImage(i);
  }
  ASSERT_NE(image, nullptr) << "tool " << tool;
  // The tool is tapped only when it is not the current one yet; either way the assert below makes
  // sure that it is current before the entry is chosen.
  if (form->getCurrentItem() != form->getItem(tool)) {
    driver.tapAt(middleOf(image));
    driver.wait(0.6f);
  }
  ASSERT_EQ(form->getCurrentItem(), form->getItem(tool));
  chooseEntry(driver, form, entry);
}

// The first tap decides between three cases. A free or owned entry is chosen at once. A locked one
// opens the video or the buy popup instead, and once it is unlocked the entry is tapped a second
// time, because the first tap was spent on the popup.
void Playthrough::chooseEntry(AutomationDriver& driver, GameForm* form, int entry) {
  tapSubMenuEntry(driver, form, entry);
  if (HasFatalFailure()) return;
  const ItemSubMenu* record = player().getItemSubMenuList()->getItemSubMenuByID(entry);
  // The parameter hides the inherited method form, so the base class has to be named.
  if (GameScenario::form(WINDOW_VIDEO)) {
    driver.wait(0.5f);
    tapNode(driver, "Button_video");
    driver.wait(0.3f);
    ASSERT_TRUE(driver.video("0", "ItemVideo"));
    driver.frames(2);
    tapSubMenuEntry(driver, form, entry);
  } else if (GameScenario::form(WINDOW_BUY_TIP)) {
    driver.wait(0.5f);
    // A purchase costs exactly the price, so both ends are equal: a price of 50 is logged as
    // "gold=-50..-50" with the entry's id as owned.
    expect(-record->price, -record->price, entry);
    tapNode(driver, "Button_yes");
    driver.wait(0.8f);
    EXPECT_TRUE(saved().owned.count(entry)) << "entry " << entry << " bought";
    tapSubMenuEntry(driver, form, entry);
  }
  driver.wait(0.3f);
}

// Works the result out independently from the use of each tool, so finishRoom can hold it against
// the game's own count. A finished tool pays coinCompleted, a partly used one coinUsed, any other
// nothing. One finished tool worth 10 and one partly used worth 3 give 13, or 26 once the
// customer's wish is applied.
int Playthrough::roomWorth() const {
  const ItemList* items = player().getItemList();
  int worth = 0;
  for (int type = 0; type < kItemTypeCount; ++type) {
    const Item* record = items->getItemByID(type);
    const EItemUseType use = player().getItemUse(type);
    if (record && use == ITEM_USE_DONE) worth += record->coinCompleted;
    if (record && use == ITEM_USE_PART) worth += record->coinUsed;
  }
  return player().missionItemApplied ? worth * 2 : worth;
}

void Playthrough::finishRoom(AutomationDriver& driver, const std::string& shotPrefix) {
  GameForm* game = playForm();
  ASSERT_NE(game, nullptr);
  // The popup comes from turning right past the last page, so the room is paged on until it is up,
  // at most ten times.
  for (int turn = 0; turn < 10 && !form(WINDOW_WELLDONE); ++turn) turnPage(driver, true);
  ASSERT_NE(form(WINDOW_WELLDONE), nullptr);
  driver.wait(1.0f);
  if (!shotPrefix.empty()) shotHere(driver, shotPrefix + "_well_done");
  const SavedState before = saved();
  // The saved gold and the worth must both be taken before the next button is tapped, since that
  // tap counts the result and saves it.
  const int worth = roomWorth();
  expect(worth, worth, 0);
  tapNode(driver, "Button_next");
  driver.wait(0.6f);
  ASSERT_NE(game->getChildByTag(GameForm::kResultPanelTag), nullptr);
  EXPECT_EQ(game->getGoldEarned(), worth);
  EXPECT_EQ(saved().gold, before.gold + worth) << "saved as soon as it is counted";
  // The result screen needs longer to settle when a fulfilled wish doubles the gold, so its
  // picture is taken later.
  driver.wait(player().missionItemApplied ? 4.6f : 1.5f);
  if (!shotPrefix.empty()) shotHere(driver, shotPrefix + "_result");
  driver.wait(4.0f);
  // Checked again after the coins have flown, so gold added a second time by the animation would
  // fail here.
  EXPECT_EQ(saved().gold, before.gold + worth) << "the coins only show it";
  backToHub(driver);
}

void Playthrough::backToHub(AutomationDriver& driver) {
  tapNode(driver, "Button_house");
  driver.wait(1.0f);
  ASSERT_EQ(sceneId(), SCENE_SELECT);
  driver.wait(1.6f);  // the curtains of rooms earned open after a second
}

}  // namespace scenario
