// Saved values out of their range or of the wrong type: each is logged once
// by key at launch and reads as its default; every other value stays, and
// the next launch reads a clean file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "Entity/Player.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

// A save that holds every kind of key the game owns, all valid, and one the
// host app keeps.
const std::map<std::string, std::string> kGoodSave = {
    {"TotalGoldSum", R"({"int": 250})"},
    {"XifayeSum", R"({"int": 2})"},
    {"HufasuSum", R"({"int": 1})"},
    {"XimiannaiSum", R"({"int": 0})"},
    {"CurrHouseID", R"({"int": 175})"},
    {"MakeupLock", R"({"bool": true})"},
    {"CameraLock", R"({"bool": true})"},
    {"XIANSHIlucky", R"({"bool": true})"},
    {"SubmenuItem175", R"({"bool": true})"},
    {"lucky1", R"({"int": 1})"},
    {"count", R"({"int": 1})"},
    {"luckyOne", R"({"bool": true})"},
    {"IsShowTiaojiaoAni", R"({"bool": true})"},
    {"HostRatingAsked", R"({"string": "later"})"},
};

// One bad entry for one key. The test puts it over the entry of the same key in a copy of
// kGoodSave, so the save keeps its set of keys and only one value in it is wrong. `entry` goes
// into the file as it stands, so it has to be a complete JSON object such as {"int": -7}.
struct BadValueCase {
  const char* name;
  const char* key;
  const char* entry;  // the stored entry, as the file holds it
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of its three pointers.
void PrintTo(const BadValueCase& c, std::ostream* out) { *out << c.name; }

class SavedValueCheckTest : public game_testing::GameDataTest,
                            public ::testing::WithParamInterface<BadValueCase> {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Has to follow the base set-up, which points the resource root at the empty temporary folder.
    useFixture("profile");
  }

  // Replaces the settings file and makes the shared store read it. Call it before createPlayer(),
  // so that the profile starts from these entries.
  void writeSave(const std::map<std::string, std::string>& entries) {
    std::string text = "{\"version\": 1, \"values\": {";
    const char* separator = "";
    for (const auto& [key, entry] : entries) {
      // The parentheses build a std::string first; without them the leading `separator + "\""`
      // would add two char pointers, which does not compile.
      text += separator + ("\"" + key + "\": " + entry);
      separator = ", ";
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(settingsPath(), std::ios::trunc) << text << "}}";
    reef::SettingsStore::instance().open(settingsPath());
  }
};

TEST_P(SavedValueCheckTest, TheBadValueReadsAsItsDefaultAndEveryOtherValueStays) {
  const BadValueCase& c = GetParam();
  std::map<std::string, std::string> save = kGoodSave;
  save[c.key] = c.entry;
  writeSave(save);

  Player* player = EntityMgr::instance()->createPlayer();
  // Fatal on purpose: the next line indexes errorLines()[0], which needs at least one line.
  ASSERT_EQ(reef::errorLines().size(), 1u);
  // The quotes around the key keep a short one such as count from matching inside another word.
  EXPECT_EQ(errorLinesMentioning(std::string("\"") + c.key + "\""), 1u) << reef::errorLines()[0];

  // Used on the live store and again on one read from disk. The bad key must be absent, not
  // rewritten with its default.
  auto check = [&](reef::SettingsStore& store) {
    EXPECT_FALSE(store.has(c.key)) << "it reads as its default";
    for (const auto& [key, entry] : kGoodSave) {
      if (key != c.key) {
        EXPECT_TRUE(store.has(key)) << key << " is kept";
      }
    }
  };
  check(reef::SettingsStore::instance());
  // Defaults of the profile fields (the fixture's starting values), good values as saved.
  const std::string key = c.key;
  // With the bad key TotalGoldSum the gold is 100 and the other fields keep their saved values.
  // The keys count and luckyOne have no line here; check() alone covers them.
  EXPECT_EQ(player->totalGold, key == "TotalGoldSum" ? 100 : 250);
  EXPECT_EQ(player->shampooCount, key == "XifayeSum" ? 5 : 2);
  EXPECT_EQ(player->conditionerCount, key == "HufasuSum" ? 3 : 1);
  // The good value is 0, so this also shows that a saved zero is kept and not taken for a missing
  // entry.
  EXPECT_EQ(player->faceWashCount, key == "XimiannaiSum" ? 4 : 0);
  EXPECT_EQ(player->currHouseId, key == "CurrHouseID" ? -1 : 175);
  EXPECT_EQ(player->makeupRoomOpen, key != "MakeupLock");
  EXPECT_EQ(player->photoRoomOpen, key != "CameraLock");
  EXPECT_EQ(player->firstPhotoTaken, key != "XIANSHIlucky");
  EXPECT_EQ(player->GetSubMenuItemStatusByID(175), key != "SubmenuItem175");
  EXPECT_EQ(player->readLuckyID(1), key == "lucky1" ? 0 : 1);
  EXPECT_EQ(player->readIsShowTiaojiaoAni(), key != "IsShowTiaojiaoAni");

  reef::clearErrorLines();
  // Read before restart(), because ending the run saves the gold and would put TotalGoldSum back
  // in the file.
  check(*storeOnDisk());
  restart();
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(reef::errorLines().empty()) << "the next launch is clean: " << reef::errorLines().front();
}

// The cases mix wrong ranges with wrong types. {"float": 2} would be a fitting count by its value
// and is refused for its type alone. The case names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedValueCheckTest,
    ::testing::Values(BadValueCase{"NegativeGold", "TotalGoldSum", R"({"int": -7})"},
                      BadValueCase{"LowestGold", "TotalGoldSum", R"({"int": -2147483648})"},
                      BadValueCase{"GoldAsText", "TotalGoldSum", R"({"string": "250"})"},
                      BadValueCase{"NegativeShampoo", "XifayeSum", R"({"int": -3})"},
                      BadValueCase{"NegativeConditioner", "HufasuSum", R"({"int": -2})"},
                      BadValueCase{"FaceWashAsFloat", "XimiannaiSum", R"({"float": 2})"},
                      BadValueCase{"HouseNotInTheTable", "CurrHouseID", R"({"int": 176})"},
                      BadValueCase{"HouseThatIsNoHouse", "CurrHouseID", R"({"int": 12})"},
                      BadValueCase{"RoomLockAsInteger", "MakeupLock", R"({"int": 1})"},
                      BadValueCase{"CameraLockAsText", "CameraLock", R"({"string": "true"})"},
                      BadValueCase{"FirstPhotoAsFloat", "XIANSHIlucky", R"({"float": 1})"},
                      BadValueCase{"OwnedEntryAsInteger", "SubmenuItem175", R"({"int": 1})"},
                      BadValueCase{"PrizeOfAnotherId", "lucky1", R"({"int": 3})"},
                      BadValueCase{"PrizeAsBoolean", "lucky1", R"({"bool": true})"},
                      BadValueCase{"NegativePrizeCount", "count", R"({"int": -1})"},
                      BadValueCase{"PrizeCountAsText", "count", R"({"string": "1"})"},
                      BadValueCase{"FirstDrawAsInteger", "luckyOne", R"({"int": 1})"},
                      BadValueCase{"FocusHintAsText", "IsShowTiaojiaoAni", R"({"string": "yes"})"}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

}  // namespace
