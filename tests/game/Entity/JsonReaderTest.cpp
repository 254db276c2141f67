/*
 * Checks the cache that reads JSON files and keeps the parsed documents. Each test writes files
 * into the configuration folder, opens them through the reader and changes them on disk, to see
 * whether the next open serves the kept document or reads again. Documents are kept under the path
 * string as the caller gave it, until they are purged. A file that cannot be read gives a shared
 * empty document and one log line and is not kept, so a later open tries again.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Entity/JsonReader.h"
#include "game/GameTestSupport.h"

namespace {

using game_testing::errorLinesMentioning;

class JsonReaderTest : public game_testing::GameDataTest {
 protected:
  JsonReader& reader = *JsonReader::instance();
};

TEST_F(JsonReaderTest, OpensOnceAndServesTheCachedDocument) {
  writeConfig("Item.json", R"([{"ID": 4}])");
  const rapidjson::Document& first = reader.open("res/Config/Item.json");
  ASSERT_TRUE(first.IsArray());
  EXPECT_EQ(first[0]["ID"].GetInt(), 4);

  // A second open must not touch the file again.
  writeConfig("Item.json", R"([{"ID": 9}])");
  // The file now holds 9, yet the same object with 4 comes back, so references from an earlier
  // open stay good while the document is cached.
  const rapidjson::Document& second = reader.open("res/Config/Item.json");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second[0]["ID"].GetInt(), 4);
  EXPECT_TRUE(reader.isCached("res/Config/Item.json"));
}

TEST_F(JsonReaderTest, PurgeDropsOneDocumentAndTheNextOpenReadsAgain) {
  writeConfig("Item.json", R"([{"ID": 4}])");
  writeConfig("Ani.json", R"([{"ID": 1}])");
  reader.open("res/Config/Item.json");
  reader.open("res/Config/Ani.json");

  // Purging a path that was not opened returns 0 and leaves the other documents alone.
  EXPECT_EQ(reader.purge("res/Config/Never.json"), 0);
  EXPECT_TRUE(reader.isCached("res/Config/Item.json"));

  // The new contents are written while the old document is still cached, so the 9 read further
  // down proves that the purge forced a fresh read.
  writeConfig("Item.json", R"([{"ID": 9}])");
  EXPECT_EQ(reader.purge("res/Config/Item.json"), 1);
  EXPECT_EQ(reader.purge("res/Config/Item.json"), 0);
  EXPECT_FALSE(reader.isCached("res/Config/Item.json"));
  EXPECT_TRUE(reader.isCached("res/Config/Ani.json"));
  EXPECT_EQ(reader.open("res/Config/Item.json")[0]["ID"].GetInt(), 9);

  reader.purgeAll();
  EXPECT_FALSE(reader.isCached("res/Config/Item.json"));
  EXPECT_FALSE(reader.isCached("res/Config/Ani.json"));
}

TEST_F(JsonReaderTest, NameWithAFolderInFrontIsAnotherKey) {
  writeConfig("Item.json", R"([{"ID": 4}])");
  // With this search path both names lead to the same file. They still give two documents, because
  // the key is the name and not the file found, and purging one leaves the other.
  files().setSearchPaths({"res"});
  const rapidjson::Document& bare = reader.open("Config/Item.json");
  const rapidjson::Document& full = reader.open("res/Config/Item.json");
  EXPECT_NE(&bare, &full);
  EXPECT_TRUE(bare.IsArray());
  EXPECT_TRUE(full.IsArray());
  EXPECT_EQ(reader.purge("Config/Item.json"), 1);
  EXPECT_TRUE(reader.isCached("res/Config/Item.json"));
}

struct BadFileCase {
  const char* label;
  const char* contents;  // null: no file at all
  // A piece of the expected log line that gives the reason for the failure.
  const char* logged;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.label; }

class JsonReaderBadFiles : public JsonReaderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(JsonReaderBadFiles, LogOneLineAndGiveAnEmptyUncachedDocument) {
  if (GetParam().contents) writeConfig("Item.json", GetParam().contents);
  const rapidjson::Document& document = reader.open("res/Config/Item.json");
  EXPECT_TRUE(document.IsNull());
  // Compared by address: failed opens hand out one shared object instead of making a new one.
  EXPECT_EQ(&document, &JsonReader::emptyDocument());
  EXPECT_FALSE(reader.isCached("res/Config/Item.json"));
  // One line in total, one with the path and one with the reason: together these show that a
  // single line carries both.
  EXPECT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(errorLinesMentioning("res/Config/Item.json"), 1u);
  EXPECT_EQ(errorLinesMentioning(GetParam().logged), 1u);

  // Once the file is mended, the next open reads it.
  writeConfig("Item.json", R"([{"ID": 2}])");
  EXPECT_TRUE(reader.open("res/Config/Item.json").IsArray());
}

// The trailing comma and the comment are extensions that strict JSON does not have, so they are
// refused just like cut-off text.
INSTANTIATE_TEST_SUITE_P(JsonFiles, JsonReaderBadFiles,
                         ::testing::Values(BadFileCase{"missing", nullptr, "missing"},
                                           BadFileCase{"empty", "", "not valid JSON"},
                                           BadFileCase{"truncated", R"([{"ID": 1,)", "not valid JSON"},
                                           BadFileCase{"trailing_comma", R"([{"ID": 1},])", "not valid JSON"},
                                           BadFileCase{"comment", "// tools\n[]", "not valid JSON"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
