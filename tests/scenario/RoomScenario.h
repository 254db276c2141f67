// Playing a room as a child would: the game runs from the logo to the room
// scene, and tools are dragged from the tool bar with real touches until
// their trigger spot (or their paint point) lies on the heroine's blemishes.
//
//   TEST_F(RoomScenario, ...) {
//     play([&](reef::AutomationDriver& driver) {
//       enterRoom(driver, ROOM_SPA);
//       useToolOnEach(driver, ITEM_TYPE_XIFAYE, blemishesOf(ITEM_TYPE_XIFAYE));
//     });
//   }
#pragma once

#include <functional>
#include <vector>

#include "Entity/GameTypes.h"
#include "render/Image.h"
#include "scenario/GameScenario.h"

class ItemBase;
class MonsterBase;
class Player;
class ToolBarForm;

namespace scenario {

class RoomScenario : public GameScenario {
 protected:
  // From the logo through the home screen into the room scene of `room`
  // (customer 0), after the entry ripple.
  static void enterRoom(reef::AutomationDriver& driver, EGameRoom room);
  static Player& profile();
  // The spa or makeup form of the running room scene.
  static ToolBarForm* roomForm();
  static ItemBase* tool(int type);
  // The tool's blemishes now (a copy: finished ones leave the list).
  static std::vector<MonsterBase*> blemishesOf(int type);
  // The world point at the middle of a blemish's picture, and its box.
  static reef::Vec2 blemishCentre(const MonsterBase* monster);
  static reef::Rect blemishBox(const MonsterBase* monster);
  // The blemishes sorted lowest first: steam drops that are hit slide down
  // over the one below, so the lowest goes first.
  static std::vector<MonsterBase*> lowestFirst(std::vector<MonsterBase*> monsters);
  // A point of the blemish where the tool's trigger spot meets as few of the
  // tool's other blemishes as can be (the first listed one under it wins).
  static reef::Vec2 spotOf(int type, const MonsterBase* monster);

  // Presses the tool's picture in the bar, moves the finger so that the
  // tool's trigger spot visits each point in turn (staying `hold` seconds on
  // each), then releases and lets the tool glide home.
  static void useToolAt(reef::AutomationDriver& driver, int type, const std::vector<reef::Vec2>& worldPoints,
                        float hold = 0.7f);
  // The same, the next point asked for as the finger gets there (false: release).
  static void useToolAlong(reef::AutomationDriver& driver, int type,
                           const std::function<bool(reef::Vec2*)>& nextPoint, float hold = 0.7f);
  // Visits a spot of each blemish still there (see spotOf). `shotName`: a
  // screenshot (see shot) while the tool is still on blemish number `shotAt`.
  static void useToolOnEach(reef::AutomationDriver& driver, int type,
                            const std::vector<MonsterBase*>& monsters, float hold = 0.7f,
                            const std::string& shotName = "", size_t shotAt = 0);
  // Strokes the tool's paint point over the whole picture of each blemish,
  // row by row, `rowGap` units apart, in one touch per blemish.
  // `shotName`: a screenshot halfway through the first blemish, brush in hand.
  // `leftShare`: only that share of each picture's width, from its left edge.
  static void paintOver(reef::AutomationDriver& driver, int type, const std::vector<MonsterBase*>& monsters,
                        float rowGap, const std::string& shotName = "", float leftShare = 1.0f);
  // Taps the tool's picture, then the sub-menu entry `subMenuId`.
  static void chooseVariant(reef::AutomationDriver& driver, int type, int subMenuId);
  // The menu bar's right (or left) page button, then the bar's slide.
  static void turnPage(reef::AutomationDriver& driver, bool right);

  // With LAGOONA_SCREENSHOT_DIR set, the rooms are played on a 640 x 960
  // screen and shot(name) saves <dir>/<name>.png (the docs' screenshots).
  void SetUp() override;
  static void shot(reef::AutomationDriver& driver, const std::string& name);
  // Called at every shot, saved or not, for tests that check each screen; none to stop.
  static void setShotObserver(std::function<void(reef::AutomationDriver&, const std::string&)> observer);

  // The frame on the screen now, top row first (a screenshot read back).
  static reef::Image screen(reef::AutomationDriver& driver);
  // The screen's colour where pixel (x, y) of the blemish's picture is drawn
  // (row 0 = the picture's top row).
  static reef::Color4B screenColourOf(const reef::Image& screen, const MonsterBase* monster, int x, int y);

  static EItemUseType useOf(int type);
  static size_t effectPlays(const std::string& file);
  // The window pixel of a world point.
  static reef::Vec2 toWindow(reef::Vec2 world);
};

// The blemishes of one type among `monsters`.
std::vector<MonsterBase*> ofType(const std::vector<MonsterBase*>& monsters, int type);
// Each blemish listed twice: two passes over each.
std::vector<MonsterBase*> twice(const std::vector<MonsterBase*>& monsters);

}  // namespace scenario
