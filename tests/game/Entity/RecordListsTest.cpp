/*
 * Builds the record lists from small JSON documents and checks which records they keep, what a
 * lookup by ID returns and which faults reach the error log. The fixture tests select the
 * "records" data first, then pass one ConfigDataCenter document to a list's constructor. The
 * parameterised suite instead writes Lucky.json itself, or leaves it out, and compares record and
 * error counts. The error log is shared by everything a test calls, so the exact counts rely on it
 * being empty when the list is built.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Entity/AniList.h"
#include "Entity/CommonDataList.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/LuckyList.h"
#include "Entity/RandomDataList.h"
#include "Entity/RoleList.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

// Lists are reference counted; the tests hold them with RefPtr.
template <typename List>
reef::RefPtr<List> makeList(const rapidjson::Value& document) {
  reef::RefPtr<List> list(new List(document));
  // Gives up the reference the object was created with, so the returned RefPtr is the only holder.
  // It has to come after the RefPtr has taken its own reference, or the list would be destroyed
  // here.
  list->release();
  return list;
}

class RecordListsTest : public game_testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The fixture data must be selected before a test body asks config for a document.
    useFixture("records");
  }
  ConfigDataCenter& config = *ConfigDataCenter::instance();
};

// The data repeats ID 2 and has a record without an ID. The repeat does not overwrite the first
// record (default 5, price 8) and is logged once, while the record without an ID is found under 0.
TEST_F(RecordListsTest, CommonDataFirstRecordOfAnIdWinsAndNoIdMeansZero) {
  auto list = makeList<CommonDataList>(config.CommonData());
  EXPECT_EQ(list->count(), 5u);
  ASSERT_NE(list->getCommonDataByID(2), nullptr);
  EXPECT_EQ(list->getCommonDataByID(2)->defaultValue, 5);
  EXPECT_EQ(list->getCommonDataByID(2)->price, 8);
  EXPECT_EQ(list->getCommonDataByID(4)->defaultValue, 3);
  ASSERT_NE(list->getCommonDataByID(0), nullptr);
  EXPECT_EQ(list->getCommonDataByID(0)->defaultValue, 11);
  EXPECT_EQ(list->getCommonDataByID(5), nullptr);
  EXPECT_EQ(errorLinesMentioning("repeats ID 2"), 1u);
}

TEST_F(RecordListsTest, AniReadsItsTextsAndReportsBadMembersOnce) {
  auto list = makeList<AniList>(config.animation());
  EXPECT_EQ(list->count(), 4u);
  const Ani* brushing = list->getAniByID(76);
  ASSERT_NE(brushing, nullptr);
  EXPECT_EQ(brushing->spine, 1);
  EXPECT_EQ(brushing->filePath, "res/spa/Ani_choutoufa.csb");
  EXPECT_EQ(brushing->fileName, "res/spa/choutoufa.atlas");
  EXPECT_EQ(brushing->aniName, "choutoufa");

  // A record with bad members is still kept and can be looked up; the text members that could not
  // be read are left empty.
  const Ani* broken = list->getAniByID(77);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->filePath, "");
  EXPECT_EQ(broken->aniName, "");
  // The size check covers the whole log, so both faults of record 77 must share one line and the
  // other three records must add none.
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(reef::errorLines()[0],
            R"(config record Ani ID 77: "FilePath" is missing, "AniName" is not a string)");
}

TEST_F(RecordListsTest, DialogTextsAreCopiedOut) {
  auto list = makeList<DialogTextDataList>(config.DialogTextData());
  // Purging the reader before the lookups makes them depend on the list's own strings. A list that
  // kept pointers into the parsed document would fail here.
  JsonReader::instance()->purgeAll();
  ASSERT_NE(list->getDialogTextDataByID(2), nullptr);
  EXPECT_EQ(list->getDialogTextDataByID(2)->dialog1, "I want a new look!");
  EXPECT_EQ(list->getDialogTextDataByID(2)->dialog2, "Dress me up, please!");
  EXPECT_EQ(list->getDialogTextDataByID(0), nullptr);
}

TEST_F(RecordListsTest, ItemSubMenuReadsEveryMember) {
  auto list = makeList<ItemSubMenuList>(config.ItemSubMenu());
  const ItemSubMenu* patch = list->getItemSubMenuByID(1);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->icon, "res/spa/icon_tiepian01.png");
  EXPECT_EQ(patch->image, "res/spa/tiepian01.png");
  // "NA" arrives as ordinary text and is not turned into an empty string, so code that uses the
  // member has to compare with it.
  EXPECT_EQ(patch->itemImage, "NA");
  EXPECT_EQ(patch->missionIcon, "res/spa/mission_tiepian01.png");
  EXPECT_EQ(patch->scale, 10);
  EXPECT_EQ(patch->room, 0);
  EXPECT_EQ(patch->page, 5);
  EXPECT_EQ(patch->weight, 2);
  EXPECT_EQ(patch->dialogId, 1);

  const ItemSubMenu* house = list->getItemSubMenuByID(175);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->lock, -1);
  EXPECT_EQ(house->weight, 0) << "an entry without Weight enters mission pools zero times";
  EXPECT_EQ(house->dialogId, -1);

  const ItemSubMenu* dress = list->getItemSubMenuByID(40);
  ASSERT_NE(dress, nullptr);
  EXPECT_EQ(dress->flag, 2);
  EXPECT_EQ(dress->lock, 2);
  EXPECT_EQ(dress->price, 30);
  // Unlike "NA", a missing MissionIcon reads as an empty string, and it is reported under the
  // record's ID.
  EXPECT_EQ(dress->missionIcon, "");
  EXPECT_EQ(errorLinesMentioning(R"(ItemSubMenu ID 40: "MissionIcon" is missing)"), 1u);
}

// A prize points to its sub-menu entry by ID: prize 1 holds itemSubId 40, the dress that
// ItemSubMenuReadsEveryMember finds with the same price of 30.
TEST_F(RecordListsTest, LuckyPrizesNameTheirEntry) {
  auto list = makeList<LuckyList>(config.Lucky());
  EXPECT_EQ(list->count(), 2u);
  ASSERT_NE(list->getLuckyByID(1), nullptr);
  EXPECT_EQ(list->getLuckyByID(1)->itemSubId, 40);
  EXPECT_EQ(list->getLuckyByID(1)->name, "Pink dress");
  EXPECT_EQ(list->getLuckyByID(1)->price, 30);
  EXPECT_EQ(list->getLuckyByID(2)->probability, 20);
}

TEST_F(RecordListsTest, RandomDataPoolsAreIntegerLists) {
  auto list = makeList<RandomDataList>(config.RandomData());
  const RandomData* first = list->getRandomDataByID(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->spaPool, (std::vector<int>{1, 2}));
  EXPECT_EQ(first->makeupPool, (std::vector<int>{18, 19, 20}));
  EXPECT_EQ(first->dressPool, (std::vector<int>{40}));
  EXPECT_EQ(first->luckyPool, (std::vector<int>{1, 2}));
  const RandomData* second = list->getRandomDataByID(1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->spaPool.empty());
  // Order is kept and a zero counts as an element, so this pool has three entries, not two.
  EXPECT_EQ(second->makeupPool, (std::vector<int>{5, 0, 6}));
  EXPECT_TRUE(second->dressPool.empty()) << "a list without braces is empty";
}

TEST_F(RecordListsTest, RoleLockIsAnyNonZeroValue) {
  auto list = makeList<RoleList>(config.role());
  const Role* first = list->getRoleByID(0);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->locked);
  EXPECT_EQ(first->bodyUp, "res/person/person_body_up_0.png");
  EXPECT_EQ(first->bodyDownTail, "res/person/person_body_down_yuwei_0.png");
  EXPECT_FLOAT_EQ(first->eyeWhiteLeftPos.x, -46);
  EXPECT_FLOAT_EQ(first->closeEyeRightPos.y, 292);
  const Role* third = list->getRoleByID(2);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->locked);
  EXPECT_EQ(third->spaHair, "s2");
  EXPECT_FLOAT_EQ(third->eyeballRightPos.x, 7);
  EXPECT_FLOAT_EQ(third->closeEyeLeftPos.y, 10);
  // IDs 0 and 2 exist but 1 does not, which shows that the lookup goes by ID and not by position
  // in the file.
  EXPECT_EQ(list->getRoleByID(1), nullptr);
}

TEST_F(RecordListsTest, InitReplacesEveryRecordAndReleaseEmpties) {
  auto list = makeList<LuckyList>(config.Lucky());
  writeConfig("Other.json", R"([{"ID": 7, "ItemsubID": 3, "Name": "x"}])");
  // The root moves to the temporary folder only after the list has read the fixture's Lucky
  // document; from here on "res/Config/Other.json" is looked up under that folder.
  useResourceRoot(temp.path());
  list->initLuckyList(JsonReader::instance()->open("res/Config/Other.json"));
  EXPECT_EQ(list->count(), 1u);
  // The two fixture records are gone after the second init, so it replaces and does not merge: the
  // count goes from 2 to 1.
  EXPECT_EQ(list->getLuckyByID(1), nullptr);
  EXPECT_EQ(list->getLuckyByID(7)->itemSubId, 3);
  // Only the records are dropped; the list object is still held by the RefPtr and can be asked for
  // its count.
  list->releaseLuckyList();
  EXPECT_EQ(list->count(), 0u);
}

// One Lucky.json document with the number of records the list should keep and the number of lines
// the whole error log should hold.
struct DocumentCase {
  const char* label;
  const char* contents;  // null: no file
  size_t records;
  size_t errors;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// struct's raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

class RecordListDocuments : public game_testing::GameDataTest,
                            public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(RecordListDocuments, ShapesThatAreNotRecordArrays) {
  // With null contents nothing is written, so the list is built from a document whose file does
  // not exist.
  if (GetParam().contents) writeConfig("Lucky.json", GetParam().contents);
  auto list = makeList<LuckyList>(ConfigDataCenter::instance()->Lucky());
  EXPECT_EQ(list->count(), GetParam().records);
  EXPECT_EQ(reef::errorLines().size(), GetParam().errors);
}

// A bad root costs one error line however it is broken, while bad elements are counted one by one:
// in non_object_elements the values 1, "two", null and [] give four lines and only the object with
// ID 5 is kept. An empty array is valid and logs nothing. The labels become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RecordDocuments, RecordListDocuments,
    ::testing::Values(
        DocumentCase{"missing_file", nullptr, 0, 1}, DocumentCase{"corrupt_file", "[{\"ID\":", 0, 1},
        DocumentCase{"empty_array", "[]", 0, 0}, DocumentCase{"object_root", R"({"ID": 1})", 0, 1},
        DocumentCase{"number_root", "3", 0, 1},
        DocumentCase{"non_object_elements", R"([1, "two", null, [], {"ID": 5, "Name": "ok"}])", 1, 4},
        DocumentCase{"id_not_integer", R"([{"ID": "3", "Name": "a"}, {"ID": 2.0, "Name": "b"}])", 1, 2}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
