/*
 * Checks the player's profile from launch through saving to the next start. A launch combines two
 * sources: saved settings win, and the configured records supply the starting values for whatever
 * was not saved. Tests therefore prepare the configuration or the settings first, then launch,
 * change the profile, and look at it again after restart() or in a store read back from disk. The
 * last tests take away or damage one of the sources and check that the profile still starts, with
 * -1 or empty lists for what it could not read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "Entity/CommonDataList.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

class PlayerTest : public game_testing::GameDataTest {
 protected:
  // No player is created here, so a test can still change the settings or the resource root before
  // the launch reads them.
  void SetUp() override {
    GameDataTest::SetUp();
    useFixture("profile");
  }
  // Creates the profile on the first call only; a further call gives the same player.
  Player* launch() { return EntityMgr::instance()->createPlayer(); }
  // This is the store in use by the profile. What has really been written is checked through
  // storeOnDisk() instead.
  reef::SettingsStore& store() { return reef::SettingsStore::instance(); }
};

TEST_F(PlayerTest, FirstLaunchTakesTheConfiguredStartingValues) {
  Player* player = launch();
  EXPECT_EQ(player->totalGold, 100);
  EXPECT_EQ(player->shampooCount, 5);
  EXPECT_EQ(player->conditionerCount, 3) << "conditioner is common record 4";
  EXPECT_EQ(player->faceWashCount, 4) << "face wash is common record 3";
  // -1 stands for no house, as it does for the mission room and item below, because 0 would be a
  // valid number.
  EXPECT_EQ(player->currHouseId, -1);
  EXPECT_FALSE(player->makeupRoomOpen);
  EXPECT_FALSE(player->photoRoomOpen);
  EXPECT_FALSE(player->firstPhotoTaken);
  EXPECT_FALSE(player->headwearShown);
  EXPECT_EQ(player->customerId, ROLE_NONE);
  EXPECT_EQ(player->missionRoom, -1);
  EXPECT_EQ(player->missionItemId, -1);
  EXPECT_EQ(player->lastItemType, ITEM_TYPE_NONE);
  EXPECT_EQ(player->hubVisitCount, 0);
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(175));
  // 0 means that this prize has not been won.
  EXPECT_EQ(player->readLuckyID(1), 0);
  EXPECT_FALSE(player->readIsShowTiaojiaoAni());
  for (int type = 0; type < kItemTypeCount; ++type) EXPECT_EQ(player->getItemUse(type), ITEM_USE_NONE);
  // A first launch has no saved values at all, and that must not count as an error.
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(PlayerTest, BuildsEveryRecordListAndAnEmptyBlemishList) {
  Player* player = launch();
  EXPECT_EQ(EntityMgr::instance()->createPlayer(), player);
  EXPECT_EQ(EntityMgr::instance()->getPlayer(), player);
  ASSERT_NE(player->getCommonDataList(), nullptr);
  EXPECT_EQ(player->getCommonDataList()->count(), 4u);
  ASSERT_NE(player->getItemList(), nullptr);
  EXPECT_NE(player->getItemList()->getItemByID(0), nullptr);
  ASSERT_NE(player->getMonsterList(), nullptr);
  // The launch creates the blemish list but does not fill it. That takes a separate
  // initMonsterList call, made further down.
  EXPECT_TRUE(player->getMonsterList()->empty());
  EXPECT_NE(player->getItemSubMenuList(), nullptr);
  EXPECT_NE(player->getAniList(), nullptr);
  EXPECT_NE(player->getRoleList(), nullptr);
  EXPECT_NE(player->getRandomDataList(), nullptr);
  EXPECT_NE(player->getDialogTextDataList(), nullptr);
  EXPECT_NE(player->getLuckyList(), nullptr);

  player->customerId = 1;
  player->getMonsterList()->initMonsterList();
  EXPECT_NE(player->getMonsterList()->getMonster(ROOM_SPA, MONSTER_TYPE_PAOMO_0, 1), nullptr);
}

TEST_F(PlayerTest, RecordFieldsThroughTheProfile) {
  Player* player = launch();
  EXPECT_EQ(player->getCurrRole(), nullptr) << "no customer yet";
  player->customerId = 1;
  ASSERT_NE(player->getCurrRole(), nullptr);
  EXPECT_EQ(player->getCurrRole()->bodyUp, "up1");
  // There is no role record for customer 2, and the answer is null just as it is with no customer.
  player->customerId = 2;
  EXPECT_EQ(player->getCurrRole(), nullptr);

  EXPECT_EQ(player->getFilePath(76), "res/spa/Ani_choutoufa.csb");
  EXPECT_EQ(player->getAnimationName(76), "choutoufa");
  EXPECT_EQ(player->getSktAtlas(76), "res/spa/choutoufa.atlas");
  EXPECT_EQ(player->getSpine(76), 1);
  EXPECT_EQ(player->getIconResByID(175), "res/house/house_icon02.png");
  EXPECT_EQ(player->getImageResByID(174), "res/house/house01.png");
  // Checked before the failing lookups, so that the two lines counted below can only come from
  // them.
  EXPECT_TRUE(reef::errorLines().empty());

  // An unknown ID gives an empty string and a log line, so the caller always gets a string it can
  // use.
  EXPECT_EQ(player->getFilePath(5), "");
  EXPECT_EQ(player->getIconResByID(999), "");
  EXPECT_EQ(errorLinesMentioning("no animation record 5"), 1u);
  EXPECT_EQ(errorLinesMentioning("no sub-menu entry 999"), 1u);
}

TEST_F(PlayerTest, GoldZeroSurvivesARestartButMinusOneMeansUnset) {
  Player* player = launch();
  player->totalGold = 0;
  player->saveTotalGoldSum();
  // A saved 0 must not be mistaken for a missing value, or a player who spent everything would get
  // the starting gold again.
  EXPECT_EQ(restart()->totalGold, 0);

  // The restart replaced the profile, so the pointer from before it has to be fetched again.
  player = EntityMgr::instance()->getPlayer();
  player->totalGold = -1;
  player->saveTotalGoldSum();
  EXPECT_EQ(restart()->totalGold, 100) << "a saved -1 reads as missing and takes the configured default";
}

TEST_F(PlayerTest, ConsumableCountsSurviveARestart) {
  Player* player = launch();
  // These calls both set the count in memory and write it, so the fields can be checked before the
  // restart.
  player->saveItemSum_Xifaye(0);
  player->saveItemSum_Hufasu(2);
  player->saveItemSum_Ximiannai(1);
  EXPECT_EQ(player->shampooCount, 0);
  EXPECT_EQ(player->conditionerCount, 2);
  EXPECT_EQ(player->faceWashCount, 1);
  player = restart();
  EXPECT_EQ(player->shampooCount, 0);
  EXPECT_EQ(player->conditionerCount, 2);
  EXPECT_EQ(player->faceWashCount, 1);
}

TEST_F(PlayerTest, GoldIsSavedWhenTheProfileEnds) {
  Player* player = launch();
  // The field is changed without a save call. Ending the profile has to write it, as the value on
  // disk shows.
  player->totalGold = 321;
  EntityMgr::destroyInstance();
  EXPECT_EQ(storeOnDisk()->getInteger("TotalGoldSum", -1), 321);
}

TEST_F(PlayerTest, OwnedEntriesSurviveARestartVideoUnlocksDoNot) {
  Player* player = launch();
  player->SetSubMenuItemStatusByID(175, true);
  // Video unlocks are kept apart from owned entries and only in memory: 176 is unlocked now and
  // gone after the restart, and 175 does not count as a video unlock.
  player->SetVideoSubMenuItemStatusByID(176, true);
  EXPECT_TRUE(player->GetSubMenuItemStatusByID(175));
  EXPECT_TRUE(player->GetVideoSubMenuItemStatusByID(176));
  EXPECT_FALSE(player->GetVideoSubMenuItemStatusByID(175));
  EXPECT_TRUE(storeOnDisk()->getBool("SubmenuItem175", false));

  player = restart();
  EXPECT_TRUE(player->GetSubMenuItemStatusByID(175));
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(176));
  EXPECT_FALSE(player->GetVideoSubMenuItemStatusByID(176));

  // Taking ownership away is saved too, so the entry does not come back at the next launch.
  player->SetSubMenuItemStatusByID(175, false);
  EXPECT_FALSE(restart()->GetSubMenuItemStatusByID(175));
}

TEST_F(PlayerTest, RoomUnlocksAndHouseSurviveARestart) {
  Player* player = launch();
  // The room flags are plain fields that saveRoomLockStatus writes together, whereas
  // saveCurrHouseID takes its value as an argument.
  player->makeupRoomOpen = true;
  player->saveRoomLockStatus();
  player->saveCurrHouseID(174);
  // firstPhotoTaken is read from this key at launch. The test writes the key straight into the
  // store, so it must flush before the restart to have it on disk.
  store().setBool("XIANSHIlucky", true);
  store().flush();
  player = restart();
  EXPECT_TRUE(player->makeupRoomOpen);
  EXPECT_FALSE(player->photoRoomOpen);
  EXPECT_TRUE(player->firstPhotoTaken);
  EXPECT_EQ(player->currHouseId, 174);
}

TEST_F(PlayerTest, LuckyPrizesAreRecordedAndCounted) {
  Player* player = launch();
  player->saveLuckyID(7);
  // The same prize again still counts: three saves give a count of 3 although only two different
  // IDs are recorded.
  player->saveLuckyID(7);
  player->saveLuckyID(3);
  EXPECT_EQ(player->readLuckyID(7), 7);
  EXPECT_EQ(player->readLuckyID(3), 3);
  EXPECT_EQ(player->readLuckyID(4), 0);
  const auto disk = storeOnDisk();
  // Each prize has a key of its own that holds its ID, so lucky7 contains 7 and not the number of
  // times it was won.
  EXPECT_EQ(disk->getInteger("lucky7", 0), 7);
  EXPECT_EQ(disk->getInteger("count", 0), 3);
}

TEST_F(PlayerTest, UseStatesOutsideTheToolRangeAreIgnored) {
  Player* player = launch();
  player->setItemUse(0, ITEM_USE_PART);
  player->setItemUse(49, ITEM_USE_DONE);
  // The valid types run from 0 to 49. 50 is the first past the end and -1 the last before the
  // start; such a type is ignored when set and reads as unused.
  for (int type : {50, 51, 1000, -1, -50}) {
    player->setItemUse(type, ITEM_USE_DONE);
    EXPECT_EQ(player->getItemUse(type), ITEM_USE_NONE) << type;
  }
  EXPECT_EQ(player->getItemUse(0), ITEM_USE_PART);
  EXPECT_EQ(player->getItemUse(49), ITEM_USE_DONE);
  // The untouched slots in between are checked as well, so a write that landed in the wrong slot
  // would be noticed.
  for (int type = 1; type < 49; ++type) EXPECT_EQ(player->getItemUse(type), ITEM_USE_NONE) << type;

  // Puts every slot back to unused, including the first and the last one set above.
  player->initUseArr();
  EXPECT_EQ(player->getItemUse(0), ITEM_USE_NONE);
  EXPECT_EQ(player->getItemUse(49), ITEM_USE_NONE);
}

struct SaveCase {
  const char* label;
  // Performs one change on a running profile, including the save call where the change does not
  // save by itself.
  std::function<void(Player&)> save;
  // Gets a store read back from the file, so it sees only what was really written.
  std::function<bool(reef::SettingsStore&)> onDisk;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.label; }

class PlayerSaves : public PlayerTest, public ::testing::WithParamInterface<SaveCase> {};

// Nothing flushes the store or ends the profile between the save and the check, so the save call
// itself has to write the file.
TEST_P(PlayerSaves, EverySaveReachesTheFileAtOnce) {
  Player* player = launch();
  GetParam().save(*player);
  EXPECT_TRUE(GetParam().onDisk(*storeOnDisk()));
}

// Each case uses a fallback that differs from the saved value, so a missing key cannot pass. That
// matters most for the face wash, where the saved count is 0 and the fallback -1. The owned entry
// uses ID -3 to show that a negative ID simply becomes part of the key.
INSTANTIATE_TEST_SUITE_P(
    PlayerOperations, PlayerSaves,
    ::testing::Values(SaveCase{"gold",
                               [](Player& p) {
                                 p.totalGold = 42;
                                 p.saveTotalGoldSum();
                               },
                               [](reef::SettingsStore& s) { return s.getInteger("TotalGoldSum", -1) == 42; }},
                      SaveCase{"shampoo", [](Player& p) { p.saveItemSum_Xifaye(2); },
                               [](reef::SettingsStore& s) { return s.getInteger("XifayeSum", -1) == 2; }},
                      SaveCase{"conditioner", [](Player& p) { p.saveItemSum_Hufasu(1); },
                               [](reef::SettingsStore& s) { return s.getInteger("HufasuSum", -1) == 1; }},
                      SaveCase{"face_wash", [](Player& p) { p.saveItemSum_Ximiannai(0); },
                               [](reef::SettingsStore& s) { return s.getInteger("XimiannaiSum", -1) == 0; }},
                      SaveCase{"house", [](Player& p) { p.saveCurrHouseID(175); },
                               [](reef::SettingsStore& s) { return s.getInteger("CurrHouseID", -1) == 175; }},
                      SaveCase{"room_locks",
                               [](Player& p) {
                                 p.makeupRoomOpen = true;
                                 p.photoRoomOpen = true;
                                 p.saveRoomLockStatus();
                               },
                               [](reef::SettingsStore& s) {
                                 // Despite the word in the keys, true means that the room is open.
                                 // Both must be on disk after the single save call.
                                 return s.getBool("MakeupLock", false) && s.getBool("CameraLock", false);
                               }},
                      SaveCase{"owned_entry", [](Player& p) { p.SetSubMenuItemStatusByID(-3, true); },
                               [](reef::SettingsStore& s) { return s.getBool("SubmenuItem-3", false); }},
                      SaveCase{"lucky", [](Player& p) { p.saveLuckyID(12); },
                               [](reef::SettingsStore& s) {
                                 return s.getInteger("lucky12", 0) == 12 && s.getInteger("count", 0) == 1;
                               }},
                      SaveCase{"focus_hint", [](Player& p) { p.saveIsShowTiaojiaoAni(); },
                               [](reef::SettingsStore& s) { return s.getBool("IsShowTiaojiaoAni", false); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlayerTest, MissingStartingRecordsLeaveMinusOne) {
  // Only common record 1, the starting gold, is given. The consumables have no record to take a
  // value from and stay at -1.
  writeConfig("commonData.json", R"([{"ID": 1, "DefaultValue": 50}])");
  // The root has to change before the launch, because that is when the records are read.
  useResourceRoot(temp.path());
  Player* player = launch();
  EXPECT_EQ(player->totalGold, 50);
  EXPECT_EQ(player->shampooCount, -1);
  EXPECT_EQ(player->conditionerCount, -1);
  EXPECT_EQ(player->faceWashCount, -1);
}

TEST_F(PlayerTest, WithoutAnyConfigurationTheProfileStillStarts) {
  // Nothing has been written to this folder, so each record file is missing.
  useResourceRoot(temp.path());
  Player* player = launch();
  EXPECT_EQ(player->totalGold, -1);
  EXPECT_EQ(player->getItemList()->count(), 0u);
  EXPECT_EQ(player->getCurrRole(), nullptr);
  // The launch reads eight of the record files. This call reads the ninth, Monster.json, and so
  // completes the count below.
  player->getMonsterList()->initMonsterList();
  EXPECT_TRUE(player->getMonsterList()->empty());
  // One line for each of the nine record files the profile and the room read.
  EXPECT_EQ(reef::errorLines().size(), 9u);
  EXPECT_EQ(errorLinesMentioning("res/Config/Item.json"), 1u);
  EXPECT_EQ(errorLinesMentioning("res/Config/Monster.json"), 1u);
}

TEST_F(PlayerTest, CorruptConfigurationIsLoggedOnceAndReadAsNoRecords) {
  // The text ends after a comma without closing the array, so the parser refuses the file and even
  // the complete first record is not used.
  writeConfig("commonData.json", R"([{"ID": 1, "DefaultValue": 50},)");
  // This is valid JSON, so the reader accepts it. It is the item list that refuses it, because the
  // root is not an array.
  writeConfig("Item.json", "{}");
  useResourceRoot(temp.path());
  store().setInteger("TotalGoldSum", 77);
  Player* player = launch();
  EXPECT_EQ(player->totalGold, 77) << "saved values do not depend on the configuration";
  // Shampoo has neither a saved value nor a readable record, so it ends at -1 while the saved gold
  // is kept.
  EXPECT_EQ(player->shampooCount, -1);
  EXPECT_EQ(player->getItemList()->count(), 0u);
  EXPECT_EQ(errorLinesMentioning("res/Config/commonData.json is not valid JSON"), 1u);
  EXPECT_EQ(errorLinesMentioning("ItemList: the configuration is not an array"), 1u);
}

TEST_F(PlayerTest, CorruptSettingsFileStartsFromTheDefaults) {
  // The closing brace is missing. The gold of 100 checked below shows that the readable 5 is not
  // picked out of the broken file.
  temp.write("settings.json", "{\"TotalGoldSum\": 5");
  // The store has to be opened again to read the broken file, and before the launch, which takes
  // its values from the store.
  reef::SettingsStore::instance().open(settingsPath());
  Player* player = launch();
  EXPECT_EQ(player->totalGold, 100);
  EXPECT_EQ(player->shampooCount, 5);
}

}  // namespace
