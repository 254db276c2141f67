/*
 * Checks how item records are read from JSON and how their sound and animation slots are looked
 * up. The fixture builds an ItemList from the "records" data, which contains good records next to
 * broken ones. Tests fetch an item by its ID and compare its members, or ask it for a slot. Broken
 * input does not stop the reading: it is left out or read as 0, and the error log tells what
 * happened.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseNames.h"
#include "Entity/ItemList.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

class ItemRecordTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    useFixture("records");
    // The list reads the records while it is constructed, so the fixture data must be in place
    // first.
    list = new ItemList(ConfigDataCenter::instance()->item());
  }
  void TearDown() override {
    // Gives back the reference that came with new, before the base class clears its own state.
    list->release();
    GameDataTest::TearDown();
  }
  ItemList* list = nullptr;
};

TEST_F(ItemRecordTest, ReadsEveryMember) {
  const Item* shampoo = list->getItemByID(ITEM_TYPE_XIFAYE);
  ASSERT_NE(shampoo, nullptr);
  EXPECT_EQ(shampoo->room, ROOM_SPA);
  EXPECT_EQ(shampoo->isMultiple, 0);
  EXPECT_TRUE(shampoo->iconResIds.empty());
  EXPECT_EQ(shampoo->graphicsType, 2);
  EXPECT_FLOAT_EQ(shampoo->trigger.origin.x, 10);
  EXPECT_FLOAT_EQ(shampoo->trigger.size.height, 40);
  EXPECT_EQ(shampoo->soundIds, (std::vector<int>{105, -1, 5, 19}));
  EXPECT_EQ(shampoo->aniIds, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_FLOAT_EQ(shampoo->configPos.x, 12.5f);
  EXPECT_FLOAT_EQ(shampoo->configPos.y, -3.0f);
  EXPECT_EQ(shampoo->roleAniType, 1);
  EXPECT_FLOAT_EQ(shampoo->moveRange.origin.y, 100);
  EXPECT_FLOAT_EQ(shampoo->moveRange.size.width, 640);
  EXPECT_EQ(shampoo->coinUsed, 1);
  EXPECT_EQ(shampoo->coinCompleted, 3);
  EXPECT_EQ(shampoo->processId, HIT_PROCESS_LATHER);
  EXPECT_EQ(list->getItemByID(ITEM_TYPE_XIFAYE)->room, ROOM_SPA)
      << "the second record with ID 0 is discarded";
}

TEST_F(ItemRecordTest, ElementThatIsNotAnObjectIsSkipped) {
  // The element that is not an object and the one that repeats ID 0 are both left out of the
  // count.
  EXPECT_EQ(list->count(), 3u);
  EXPECT_EQ(errorLinesMentioning("ItemList: element 2 is not an object"), 1u);
  EXPECT_EQ(errorLinesMentioning("ItemList: element 4 repeats ID 0"), 1u);
}

TEST_F(ItemRecordTest, WithoutProcessIdTheHitOnlyCounts) {
  const Item* patch = list->getItemByID(ITEM_TYPE_TIEPIAN_13);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->processId, HIT_PROCESS_COUNT);
  EXPECT_EQ(patch->iconResIds, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(patch->aniIds.empty());
}

// A member of the wrong JSON type is not converted but reads as 0, while the valid members of the
// same record are still taken.
TEST_F(ItemRecordTest, IntegerMembersMustBeJsonIntegers) {
  const Item* brush = list->getItemByID(ITEM_TYPE_TOOL_22);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->isMultiple, 0) << "true is not 1";
  EXPECT_EQ(brush->roleAniType, 0) << "2.5 is not read";
  EXPECT_EQ(brush->coinUsed, 0) << "the text \"2\" is not read";
  EXPECT_EQ(brush->coinCompleted, 4);
  // All bad members of one record are gathered in a single line, in this order.
  EXPECT_EQ(
      errorLinesMentioning(R"(config record Item ID 22: "IsMultiple" is not a 32-bit integer, )"
                           R"("RoleAniType" is not a 32-bit integer, "Coin_DNC" is not a 32-bit integer)"),
      1u);
}

struct SoundCase {
  EItemSoundType slot;
  int sound;
  int loop;  // as left in a variable that started at 7
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << "slot " << c.slot; }

class ItemSoundSlots : public ItemRecordTest, public ::testing::WithParamInterface<SoundCase> {};

// An entry of 105 splits into loop 1 and sound 5, and 19 into loop 0 and sound 19. The entry -1
// means no sound: it is returned as it is and loop keeps the value it had.
TEST_P(ItemSoundSlots, EntryIsLoopTimesHundredPlusSound) {
  int loop = 7;
  EXPECT_EQ(list->getItemByID(ITEM_TYPE_XIFAYE)->getSoundID(GetParam().slot, loop), GetParam().sound);
  EXPECT_EQ(loop, GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(ItemSlots, ItemSoundSlots,
                         ::testing::Values(SoundCase{ITEM_SOUND_TOUCH, 5, 1},
                                           SoundCase{ITEM_SOUND_TRIGGER, -1, 7},
                                           SoundCase{ITEM_SOUND_HIT, 5, 0},
                                           SoundCase{ITEM_SOUND_DROP, 19, 0}),
                         testing_names::Printed());

TEST_F(ItemRecordTest, AnimationSlotsGiveAniIds) {
  // Loading the fixture has already logged its broken records, so the log is emptied to make the
  // check below cover the lookups only.
  reef::clearErrorLines();
  const Item* shampoo = list->getItemByID(ITEM_TYPE_XIFAYE);
  EXPECT_EQ(shampoo->getAniID(ITEM_ANI_TOUCH), 1);
  // This 0 is the value stored in the slot. A slot outside the list also gives 0, and only the log
  // line tells the two apart.
  EXPECT_EQ(shampoo->getAniID(ITEM_ANI_TRIGGER), 0);
  EXPECT_EQ(shampoo->getAniID(ITEM_ANI_HIT), 2);
  EXPECT_EQ(shampoo->getAniID(ITEM_ANI_RELEASE), 3);
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(ItemRecordTest, SlotOutsideTheListLogsTheFailedCheck) {
  reef::clearErrorLines();
  const Item* patch = list->getItemByID(ITEM_TYPE_TIEPIAN_13);
  // This record has an empty animation list, so any slot is outside it.
  EXPECT_EQ(patch->getAniID(ITEM_ANI_HIT), 0);
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_TRUE(reef::errorLines()[0].starts_with("Classes/Entity/Item function:getAniID line:"))
      << reef::errorLines()[0];

  int loop = 3;
  // The item has four sound entries, slots 0 to 3. Slot 4 is the first past the end and -1 lies
  // before the start: both return -1, leave loop at 3 and log one line each, which with the line
  // from above makes three.
  EXPECT_EQ(list->getItemByID(ITEM_TYPE_XIFAYE)->getSoundID(static_cast<EItemSoundType>(4), loop), -1);
  EXPECT_EQ(loop, 3);
  EXPECT_EQ(list->getItemByID(ITEM_TYPE_XIFAYE)->getSoundID(static_cast<EItemSoundType>(-1), loop), -1);
  ASSERT_EQ(reef::errorLines().size(), 3u);
  EXPECT_TRUE(reef::errorLines()[1].starts_with("Classes/Entity/Item function:getSoundID line:"))
      << reef::errorLines()[1];
}

}  // namespace
