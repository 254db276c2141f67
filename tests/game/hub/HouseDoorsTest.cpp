// The hub's door rules: which door the saved unlocks keep shut, and the
// door faces the hub decodes ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Entity/Player.h"
#include "GUI/HouseDoors.h"
#include "base/SettingsStore.h"
#include "game/GameTestSupport.h"

namespace {

class HouseDoorsTest : public game_testing::GameDataTest {};

TEST_F(HouseDoorsTest, TheSavedUnlocksDecideWhichDoorsAreShut) {
  struct Case {
    bool makeupSaved, cameraSaved;
    bool spa, makeup, dress, photo;  // locked
  };
  const Case cases[] = {
      {false, false, false, true, true, true},
      {true, false, false, false, false, true},
      {true, true, false, false, false, false},
      // Only the saved setting counts, whatever else was earned.
      {false, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.makeupSaved << c.cameraSaved);
    reef::SettingsStore::instance().setBool(Player::kMakeupLockKey, c.makeupSaved);
    reef::SettingsStore::instance().setBool(Player::kCameraLockKey, c.cameraSaved);
    EXPECT_EQ(HouseDoors::isLocked(ROOM_SPA), c.spa);
    EXPECT_EQ(HouseDoors::isLocked(ROOM_MAKEUP), c.makeup);
    EXPECT_EQ(HouseDoors::isLocked(ROOM_DRESS), c.dress);
    EXPECT_EQ(HouseDoors::isLocked(ROOM_PHOTO), c.photo);
  }
  EXPECT_TRUE(HouseDoors::isLocked(4096)) << "a room without a row cannot be entered";
}

TEST_F(HouseDoorsTest, EveryDoorFaceIsPreloadedOnce) {
  std::vector<std::string> pictures = HouseDoors::pictures();
  // Open and chosen for four doors, locked for the three that lock.
  EXPECT_EQ(pictures.size(), 11u);
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end());
  EXPECT_TRUE(std::count(pictures.begin(), pictures.end(), "res/house/house_photo_suo.png"));
}

TEST_F(HouseDoorsTest, ADoorlessHouseIgnoresEveryRoom) {
  HouseDoors doors;
  for (int room : {-1, int{ROOM_SPA}, int{ROOM_MAKEUP}, int{ROOM_DRESS}, int{ROOM_PHOTO}, int{ROOM_DRESS_BOY}, 4096}) {
    doors.addCurtain(room);
    doors.open(room);
    doors.showChosen(room);
    EXPECT_EQ(doors.door(room), nullptr);
    EXPECT_EQ(doors.curtain(room), nullptr);
  }
}

}  // namespace
