/*
 * Holds the fixed table of rooms and answers lookups by id, play form, demo name or door. The rows
 * are built on the first request and do not change afterwards, so the pointers handed out stay
 * valid until the program ends. Lookup by id indexes the table directly, while the other lookups
 * walk it. Failed lookups by id or form are logged once, and an unknown demo name is left to the
 * caller.
 */
#include "GUI/Game/RoomTable.h"

#include <set>

#include "Entity/Player.h"
#include "GUI/UIFactory.h"
#include "GUI/UnlockTipForm.h"
#include "base/Log.h"

namespace {

// Shared by the spa and the makeup room, so she stands at the same place and size in both.
const RoomFraming kFaceFraming = {SUP_ROLE_VECSPAPOS, SUP_ROLE_SCALE_SPA};
// The pulse runs 10 % around the scale: 0.8 gives 0.88 and 0.72. The dress room's bubble keeps the
// same ratio with 3.0, 3.3 and 2.7, so change the three values together.
constexpr RoomBubble kFaceBubble = {{-141, 400}, 0.8f, 0.88f, 0.72f};

UIFactory* factory() { return UIFactory::instance(); }

// In id order: a row's place is its room id.
const std::vector<RoomEntry>& rows() {
  // A field that a row leaves out keeps its default from RoomEntry: the spa names no lockKey, so
  // its door is always open. Designated initializers must follow the order in which the struct
  // declares its fields. Insert no row out of order, because roomEntry uses the id as an index.
  // Makeup and dress share one lock key and one open flag, so they unlock together and differ only
  // in the tip shown. The showForm lambdas capture nothing, which lets them convert to plain
  // function pointers.
  static const std::vector<RoomEntry> kRooms = {
      {
          .room = ROOM_SPA,
          .demoName = "spa",
          .formId = WINDOW_SPA,
          .formTag = 20000,
          .showForm = [] { return factory()->showSpaForm(); },
          .layoutFile = "spa.csb",
          .door = {"Image_spa", "res/house/house_spa.png", "res/house/house_spa_dianji.png", nullptr, false},
          .heroine = kFaceFraming,
          .spaHair = true,
          .hasBubble = true,
          .bubble = kFaceBubble,
      },
      {
          .room = ROOM_MAKEUP,
          .demoName = "makeup",
          .formId = WINDOW_MAKEUP,
          .formTag = 20001,
          .showForm = [] { return factory()->showMakeupForm(); },
          .layoutFile = "makeup.csb",
          .backgroundPanel = "Panel_Makeup",
          .door = {"Image_makeup", "res/house/house_makeup.png", "res/house/house_makeup_dianji.png",
                   "res/house/house_makeup_suo.png", false},
          .lockKey = Player::kMakeupLockKey,
          .openFlag = &Player::makeupRoomOpen,
          .unlockTipMode = UnlockTipForm::kMakeup,
          .heroine = kFaceFraming,
          .hasBubble = true,
          .bubble = kFaceBubble,
          .switchButton = RoomSwitchButton::kToDress,
      },
      {
          .room = ROOM_DRESS,
          .demoName = "dress",
          .formId = WINDOW_DRESS,
          .formTag = 20002,
          .showForm = [] { return factory()->showDressForm(); },
          .layoutFile = "dress.csb",
          .backgroundPanel = "Panel_Dress",
          .lightBeam = false,
          .door = {"Image_dresseup", "res/house/house_dresseup.png", "res/house/house_dresseup_dianji.png",
                   "res/house/house_dresseup_suo.png", true},
          .lockKey = Player::kMakeupLockKey,
          .openFlag = &Player::makeupRoomOpen,
          .unlockTipMode = UnlockTipForm::kDress,
          .heroine = {SUP_ROLE_VECDRESSPOSFAR, SUP_ROLE_SCALE_DRESSFAR},
          .heroineIdle = true,
          .creatures = true,
          .hasBubble = true,
          .bubble = {{-370, 265}, 3.0f, 3.3f, 2.7f},
          .enterSound = SoundMapping::SOUND_TODRESSROOM,
          .subMenuAfterRipple = true,
          .switchButton = RoomSwitchButton::kToMakeup,
      },
      {
          .room = ROOM_PHOTO,
          .demoName = "photo",
          .formId = WINDOW_CAMERA,
          .formTag = 20003,
          .showForm = [] { return factory()->showCameraForm(); },
          .layoutFile = "camera.csb",
          .backgroundPanel = "Panel_Camera",
          .backgroundImage = "Image_bg2",
          .lightBeam = false,
          .bubbles = false,
          .backdropPanel = true,
          .door = {"Image_photo", "res/house/house_photo.png", "res/house/house_photo_dianji.png",
                   "res/house/house_photo_suo.png", false},
          .lockKey = Player::kCameraLockKey,
          .openFlag = &Player::photoRoomOpen,
          .unlockTipMode = UnlockTipForm::kCamera,
          .showsBoy = true,
          .heroine = {SUP_ROLE_CAMER_VECDRESSPOSFAR, SUP_ROLE_CAMER_SCALE_DRESSFAR},
          .boy = {SUP_ROLE_BOY_VECDRESSPOSFAR, SUP_ROLE_BOY_SCALE_DRESSFAR},
          .heroineIdle = true,
          .pageDots = RoomPageDots::kNone,
          .studio = true,
          .subMenuAfterRipple = true,
          .hidesPageButtons = true,
          .hidesCommonPanel = true,
          .giftBoxInCorner = true,
      },
      {
          // Reached from the photo room only; the background is the spa's.
          .room = ROOM_DRESS_BOY,
          .demoName = "boy",
          .formId = WINDOW_DRESS_BOY,
          .formTag = 20004,
          .showForm = [] { return factory()->showDressBoyForm(); },
          .layoutFile = "dress_boy.csb",
          .subMenuGap = 25.0f,
          .showsHeroine = false,
          .showsBoy = true,
          .boy = {SUP_ROLE_BOY_DRESSWAI, SUP_ROLE_BOY_SCALE_DRESSFAR},
          .pageDots = RoomPageDots::kBoy,
          .enterSound = SoundMapping::SOUND_TODRESSROOM,
          .hidesPageButtons = true,
          .hidesCommonPanel = true,
      },
  };
  return kRooms;
}

// One line per unknown id: a caller asking every frame must not flood the log.
void logUnknown(const char* what, int id) {
  // The key holds the address of the text and not its characters, so pass string literals; a
  // buffer built anew for each call could log the same id again.
  static std::set<std::pair<const char*, int>> logged;
  // insert reports true only for a pair not seen before, so asking for room 9 twice writes one
  // line.
  if (logged.insert({what, id}).second) REEF_LOG_ERROR("no room has %s %d", what, id);
}

}  // namespace

const std::vector<RoomEntry>& roomTable() { return rows(); }

// The size is cast to int to keep the comparison signed. With five rows, 0 to 4 pass, while -1 and
// 5 fail.
bool isRoom(int room) { return room >= 0 && room < static_cast<int>(rows().size()); }

const RoomEntry* roomEntry(int room) {
  // The range check comes first, because operator[] on a vector does not check its index.
  if (isRoom(room)) return &rows()[room];
  logUnknown("the id", room);
  return nullptr;
}

const RoomEntry* roomForForm(WINDOW_ID formId) {
  // A form id has no fixed relation to a row's place, so the rows are compared one by one.
  for (const RoomEntry& row : rows()) {
    if (row.formId == formId) return &row;
  }
  logUnknown("the play form", formId);
  return nullptr;
}

const RoomEntry* roomNamed(const std::string& demoName) {
  for (const RoomEntry& row : rows()) {
    // Compares the characters, not the pointers, and case counts: "spa" finds the spa, "Spa" finds
    // nothing.
    if (demoName == row.demoName) return &row;
  }
  return nullptr;
}

// The vector is new for each call, but its pointers lead into the lasting table and outlive it.
std::vector<const RoomEntry*> roomsWithDoors() {
  std::vector<const RoomEntry*> doors;
  for (const RoomEntry& row : rows()) {
    // The boy's dress room sets no door, so its widget stays none and the hub gets the other four
    // rooms.
    if (row.door.widget) doors.push_back(&row);
  }
  return doors;
}
