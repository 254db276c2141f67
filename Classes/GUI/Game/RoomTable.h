// One row per room (EGameRoom): everything that differs from room to room,
// read by the room scene, the background, the hub's doors, the loading
// screen, the menu bar, the heroine, the play form and the room demo. A new
// room adds its row here and its form; nothing else switches on a room id.
//
//   const RoomEntry* row = roomEntry(room);  // none, logged once, for an unknown id
//   if (row) background = row->backgroundPanel;
#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/WindowId.h"
#include "Sound/SoundMapping.h"
#include "base/Math.h"

class Form;
class Player;

// Where the characters stand, in the 640 x 960 design space.
inline const reef::Vec2 SUP_ROLE_VECSPAPOS(330, 200);
constexpr float SUP_ROLE_SCALE_SPA = 1.1f;
inline const reef::Vec2 SUP_ROLE_VECDRESSPOSFAR(320, 670);
constexpr float SUP_ROLE_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_VECDRESSPOSNEAR(320, 350);
constexpr float SUP_ROLE_SCALE_DRESSNEAR = 0.7f;
inline const reef::Vec2 SUP_ROLE_CAMER_VECDRESSPOSFAR(200, 670);
constexpr float SUP_ROLE_CAMER_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_BOY_VECDRESSPOSFAR(370, 670);
constexpr float SUP_ROLE_BOY_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_BOY_DRESSWAI(320, 670);

// Where a character stands, in the 640 x 960 design space.
struct RoomFraming {
  reef::Vec2 pos;
  float scale;
};

// A door of the hub ("house.csb"); rooms without one are reached from another room.
struct RoomDoor {
  const char* widget;   // none: no door
  const char* open;     // the open door
  const char* pressed;  // swung open onto light, once chosen
  const char* locked;   // grey with a padlock; none for a door that is never locked
  bool curtainMirrored;
};

// The request bubble of the customer's mission in "Panel_2" of the heroine.
struct RoomBubble {
  reef::Vec2 pos;
  float scale;
  float pulseHigh, pulseLow;
};

// Which page indicator a room's form redraws when the room shows.
enum class RoomPageDots { kNone, kHeroine, kBoy };

// The menu bar's button that leads to a sibling room.
enum class RoomSwitchButton { kNone, kToDress, kToMakeup };

struct RoomEntry {
  EGameRoom room = ROOM_SPA;
  const char* demoName = "";  // `lagoona --demo room <name>`
  // The play form.
  WINDOW_ID formId = WINDOW_NONE;
  int formTag = 0;  // its tag in the room scene
  Form* (*showForm)() = nullptr;
  const char* layoutFile = "";
  float subMenuGap = 5.0f;  // between the sub-menu's entries
  // The background ("Background.csb").
  const char* backgroundPanel = "Panel_Spa";
  const char* backgroundImage = "Image_bg";
  bool lightBeam = true;
  bool bubbles = true;
  bool backdropPanel = false;  // the photo backdrop ("Panel_Paizhao")
  // The hub.
  RoomDoor door = {nullptr, nullptr, nullptr, nullptr, false};
  const char* lockKey = nullptr;     // the saved setting that opens the door; none: always open
  bool Player::*openFlag = nullptr;  // set in memory by the room that earns the unlock
  int unlockTipMode = -1;            // the unlock tip shown at the locked door
  // More files whose pictures the loading screen decodes ahead, besides the
  // room's layout, the shared ones and the boy's where he shows.
  std::vector<const char*> preload;
  // The characters.
  bool showsHeroine = true;
  bool showsBoy = false;
  RoomFraming heroine = {{0, 0}, 1.0f};
  RoomFraming boy = {{0, 0}, 1.0f};
  bool heroineIdle = false;  // she bobs and blinks
  bool creatures = false;    // sea creatures swim around her
  bool spaHair = false;      // her wet hair picture instead of the styled skeleton
  bool hasBubble = false;
  RoomBubble bubble = {{0, 0}, 1.0f, 1.0f, 1.0f};
  RoomPageDots pageDots = RoomPageDots::kHeroine;
  SoundMapping::RES_SOUND_ID enterSound = SoundMapping::SOUND_HI;
  // The photo studio: the characters come dressed as they are, the props
  // show, the room ripples in anew and shows the chosen backdrop.
  bool studio = false;
  bool subMenuAfterRipple = false;  // its sub-menu opens once the ripple is over
  // The menu bar.
  bool hidesPageButtons = false;  // the left and right page buttons
  bool hidesCommonPanel = false;  // the folding menu with home, sound and camera
  RoomSwitchButton switchButton = RoomSwitchButton::kNone;
  bool giftBoxInCorner = false;  // the gift box at the photo room's anchor
};

// The row of `room`; none for an id outside the table, logged once per id.
const RoomEntry* roomEntry(int room);
// The row whose play form has `formId`; none (logged once) when no room has it.
const RoomEntry* roomForForm(WINDOW_ID formId);
// The row of a demo name; none for an unknown name.
const RoomEntry* roomNamed(const std::string& demoName);
// The rows in id order.
const std::vector<RoomEntry>& roomTable();
// Without logging: `room` has a row.
bool isRoom(int room);
// The rows that have a door in the hub, in id order.
std::vector<const RoomEntry*> roomsWithDoors();
