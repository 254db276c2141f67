// The room table: its rows line up with the room ids and the form table,
// every file a row names is in the built tree, and an unknown room is an
// error said once, never a silent spa.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GUI/FormTable.h"
#include "GUI/Game/RoomTable.h"
#include "base/Log.h"

namespace {

TEST(RoomTable, RowsFollowTheRoomIdsAndTheirFormsHaveFormRows) {
  const std::vector<RoomEntry>& rows = roomTable();
  ASSERT_GE(rows.size(), 5u) << "the five rooms of EGameRoom";
  std::set<std::string> names;
  std::set<int> tags;
  for (size_t i = 0; i < rows.size(); ++i) {
    const RoomEntry& row = rows[i];
    SCOPED_TRACE(row.demoName);
    EXPECT_EQ(row.room, static_cast<int>(i));
    EXPECT_EQ(roomEntry(row.room), &row);
    EXPECT_EQ(roomForForm(row.formId), &row);
    EXPECT_EQ(roomNamed(row.demoName), &row);
    EXPECT_NE(formEntry(row.formId).className, nullptr);
    EXPECT_NE(row.showForm, nullptr);
    EXPECT_TRUE(row.showsHeroine || row.showsBoy);
    EXPECT_TRUE(names.insert(row.demoName).second) << "demo names are unique";
    EXPECT_TRUE(tags.insert(row.formTag).second) << "form tags are unique";
    // A locked door needs its picture, its tip and the flag that earns it.
    if (row.lockKey) {
      EXPECT_NE(row.door.locked, nullptr);
      EXPECT_NE(row.openFlag, nullptr);
      EXPECT_GE(row.unlockTipMode, 0);
    }
  }
}

TEST(RoomTable, EveryFileARowNamesIsInTheBuiltTree) {
  const char* assets = std::getenv("LAGOONA_ASSETS");
  if (!assets || !*assets) GTEST_SKIP() << "LAGOONA_ASSETS names no built tree";
  const std::filesystem::path res = std::filesystem::path(assets) / "res";
  for (const RoomEntry& row : roomTable()) {
    SCOPED_TRACE(row.demoName);
    std::vector<const char*> files = {row.layoutFile};
    files.insert(files.end(), row.preload.begin(), row.preload.end());
    for (const char* picture : {row.door.open, row.door.pressed, row.door.locked}) {
      if (picture) files.push_back(picture);
    }
    for (const char* file : files) {
      std::string name = file;
      if (name.rfind("res/", 0) == 0) name = name.substr(4);
      EXPECT_TRUE(std::filesystem::exists(res / name)) << file;
    }
  }
}

TEST(RoomTable, AnUnknownRoomHasNoRowAndIsLoggedOnce) {
  std::vector<std::string> errors;
  reef::setLogSink([&](reef::LogPriority priority, const std::string&, const std::string& line) {
    if (priority == reef::LogPriority::Error) errors.push_back(line);
  });
  struct Case {
    int room;
  };
  // Ids no other test asks for: the once is for the whole process.
  for (const Case& c : {Case{-17}, Case{517}, Case{999}}) {
    SCOPED_TRACE(c.room);
    errors.clear();
    EXPECT_FALSE(isRoom(c.room));
    EXPECT_EQ(roomEntry(c.room), nullptr);
    EXPECT_EQ(roomEntry(c.room), nullptr);
    EXPECT_EQ(errors.size(), 1u) << "one line per unknown id, however often it is asked";
  }
  errors.clear();
  EXPECT_EQ(roomForForm(WINDOW_DIALOG), nullptr);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(roomNamed("no such room"), nullptr);
  reef::setLogSink(nullptr);
}

TEST(RoomTable, OnlyRoomsWithADoorAreInTheHub) {
  std::vector<int> rooms;
  for (const RoomEntry* row : roomsWithDoors()) rooms.push_back(row->room);
  EXPECT_EQ(rooms, (std::vector<int>{ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}));
}

}  // namespace
