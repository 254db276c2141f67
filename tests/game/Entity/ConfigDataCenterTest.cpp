/*
 * Checks that the configuration centre hands out the right JSON documents and lets go of them
 * again. The centre keeps its documents in the shared JsonReader, so the tests call a getter or
 * purge on the centre and then ask the reader whether the file is cached. The message box differs
 * from the other getters: it yields the first element of its root array, and a null value plus one
 * log line when there is no such object.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Entity/ConfigDataCenter.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

class ConfigDataCenterTest : public game_testing::GameDataTest {
 protected:
  ConfigDataCenter& config = *ConfigDataCenter::instance();
  JsonReader& reader = *JsonReader::instance();
};

TEST_F(ConfigDataCenterTest, EveryGetterOpensItsOwnFile) {
  useFixture("records");
  EXPECT_TRUE(config.CommonData().IsArray());
  EXPECT_TRUE(config.ItemSubMenu().IsArray());
  EXPECT_TRUE(config.item().IsArray());
  EXPECT_TRUE(config.animation().IsArray());
  EXPECT_TRUE(config.role().IsArray());
  EXPECT_TRUE(config.RandomData().IsArray());
  EXPECT_TRUE(config.DialogTextData().IsArray());
  EXPECT_TRUE(config.Lucky().IsArray());
  EXPECT_TRUE(config.monster(0).IsArray());
  // The argument does not choose a file: both calls give the same document object.
  EXPECT_EQ(&config.monster(0), &config.monster(2));
  // Compared by address: the getter passes on the reader's cached document and not a copy.
  EXPECT_EQ(&config.item(), &reader.open("res/Config/Item.json"));
  // File names do not always match the getters: animation() reads Ani.json and DialogTextData()
  // reads DialogTable.json.
  for (const char* name : {"commonData", "ItemSubMenu", "Item", "Ani", "Role", "RandomData", "DialogTable",
                           "Lucky", "Monster"}) {
    EXPECT_TRUE(reader.isCached(std::string("res/Config/") + name + ".json")) << name;
  }
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(ConfigDataCenterTest, PurgeTwinsDropTheirFileOnly) {
  useFixture("records");
  config.item();
  config.Lucky();
  // A purge returns the number of documents it dropped: 1 for a loaded file, then 0 when repeated,
  // and 0 for the animations, which were not opened here.
  EXPECT_EQ(config.purgeItem(), 1);
  EXPECT_EQ(config.purgeItem(), 0);
  EXPECT_EQ(config.purgeAnimation(), 0);
  EXPECT_TRUE(reader.isCached(ConfigDataCenter::kLuckyFile));
  EXPECT_EQ(config.purgeLucky(), 1);
  config.messageBox();
  EXPECT_EQ(config.purgeMessageBox(), 1);
}

TEST_F(ConfigDataCenterTest, DestroyingTheCentrePurgesEveryDocument) {
  useFixture("records");
  config.item();
  config.role();
  // After this call the config reference must not be used, so the checks go through the reader and
  // the file constants.
  ConfigDataCenter::destroyInstance();
  EXPECT_FALSE(reader.isCached(ConfigDataCenter::kItemFile));
  EXPECT_FALSE(reader.isCached(ConfigDataCenter::kRoleFile));
}

TEST_F(ConfigDataCenterTest, MessageBoxIsTheFirstElementOfTheRootArray) {
  useFixture("records");
  const rapidjson::Value& messages = config.messageBox();
  ASSERT_TRUE(messages.IsObject());
  EXPECT_STREQ(messages["Item1"].GetString(), "Saved!");
  // The first member of a repeated key is the one found.
  EXPECT_STREQ(messages.FindMember("Item2")->value.GetString(), "Go home?");
}

struct MessageFileCase {
  const char* label;
  // Null means that no file is written, which differs from a file with bad contents.
  const char* contents;
  size_t errors;
};

// GoogleTest finds this overload by argument lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const MessageFileCase& c, std::ostream* os) { *os << c.label; }

class ConfigMessageFiles : public ConfigDataCenterTest,
                           public ::testing::WithParamInterface<MessageFileCase> {};

TEST_P(ConfigMessageFiles, WithoutAMessageObjectGiveANullValue) {
  if (GetParam().contents) writeConfig("messageBox.json", GetParam().contents);
  const rapidjson::Value& messages = config.messageBox();
  EXPECT_FALSE(messages.IsObject());
  // Both counts must agree, so every logged line names the file.
  EXPECT_EQ(reef::errorLines().size(), GetParam().errors);
  EXPECT_EQ(errorLinesMentioning("messageBox.json"), GetParam().errors);
}

// The last two cases are valid JSON. They fail later, because an empty array has no first element
// and an object is not the expected root array.
INSTANTIATE_TEST_SUITE_P(ConfigFiles, ConfigMessageFiles,
                         ::testing::Values(MessageFileCase{"missing", nullptr, 1},
                                           MessageFileCase{"corrupt", "[{", 1},
                                           MessageFileCase{"empty_array", "[]", 1},
                                           MessageFileCase{"object_root", R"({"Item1": "x"})", 1}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
