/*
 * Checks that SaveManage maps save IDs to keys, returns the caller's default for a value not
 * stored, and writes each set through to disk at once. Values are read back both from the manager
 * and from storeOnDisk().
 */
#include <gtest/gtest.h>

#include "Entity/SaveManage.h"
#include "game/GameTestSupport.h"

namespace {

class SaveManageTest : public game_testing::GameDataTest {
 protected:
  SaveManage& save = *SaveManage::instance();
};

TEST_F(SaveManageTest, KeysByIdAndTheSoundSwitch) {
  EXPECT_STREQ(SaveMapping::getSaveKey(IS_SOUND_ON), "IS_SOUND_ON");
  EXPECT_STREQ(SaveMapping::getSaveKey(SAVE_ID_NONE), "");
  EXPECT_STREQ(SaveMapping::getSaveKey(static_cast<SAVE_ID>(9)), "");

  EXPECT_TRUE(save.getBoolSave(IS_SOUND_ON, true));
  save.setBoolSave(IS_SOUND_ON, false);
  // The default is the opposite of the stored value, so a false here can only come from the store.
  EXPECT_FALSE(save.getBoolSave(IS_SOUND_ON, true));
  EXPECT_FALSE(storeOnDisk()->getBool("IS_SOUND_ON", true)) << "written through at once";
}

TEST_F(SaveManageTest, TypedValuesAreFlushedAtOnce) {
  save.setIntSave("Level", 3);
  save.setFloatSave("Volume", 0.25f);
  save.setBoolSave("Seen", true);
  const auto disk = storeOnDisk();
  EXPECT_EQ(disk->getInteger("Level", 0), 3);
  EXPECT_FLOAT_EQ(disk->getFloat("Volume", 0), 0.25f);
  EXPECT_TRUE(disk->getBool("Seen", false));
  EXPECT_EQ(save.getIntSave("Level", 0), 3);
  EXPECT_FLOAT_EQ(save.getFloatSave("Volume", 1.0f), 0.25f);
  EXPECT_EQ(save.getIntSave("Missing", -4), -4);
}

// The refused write and the refused read log one line each, and the read returns its default 9,
// not the 5 just passed in.
TEST_F(SaveManageTest, AnIdWithoutAKeyIsRefused) {
  save.setIntSave(SAVE_ID_NONE, 5);
  EXPECT_EQ(save.getIntSave(SAVE_ID_NONE, 9), 9);
  EXPECT_TRUE(reef::SettingsStore::instance().keys().empty());
  EXPECT_EQ(reef::errorLines().size(), 2u);
}

}  // namespace
