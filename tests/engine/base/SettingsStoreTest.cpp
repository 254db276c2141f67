/*
 * Checks that SettingsStore carries typed values through a JSON file, and what it does with
 * damaged files, failed saves and a process killed in mid-save. Tests typically open a store on a
 * file in the fixture's temporary folder, set values, flush, and read back through a second store,
 * because only a newly opened one shows what reached the disk. The damage tests also compare the
 * numbered kept-aside copies and the shared list of error lines, which the fixture clears first.
 * Tests that need a restricted or killed process fork a child and learn the outcome from its exit
 * code or a pipe, since a failed assertion inside the child would not reach the parent's results.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "engine/base/TempFolder.h"

namespace {

using reef::SettingsStore;
using Value = std::variant<bool, int32_t, float, std::string>;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The error lines are global to the process, so without this a count could include lines from an
  // earlier test.
  void SetUp() override { reef::clearErrorLines(); }

  std::string settingsPath() const { return folder.file("settings.json"); }

  // A store freshly opened on the test's settings file.
  std::unique_ptr<SettingsStore> reopen() const {
    auto store = std::make_unique<SettingsStore>();
    store->open(settingsPath());
    return store;
  }

  // Sorted because a directory iterator gives no fixed order. The sort is by text, so a name
  // ending in -10 would come before one ending in -2.
  std::vector<std::string> keptAsideFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.json.corrupt-")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Counts lines, not occurrences. Callers pass the key with its quotes, so that a key is not
  // found inside some longer word.
  static size_t errorLinesMentioning(const std::string& text) {
    return std::count_if(reef::errorLines().begin(), reef::errorLines().end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  reef::testing::TempFolder folder;
};

// get_if gives null for every alternative but the held one, so exactly one setter runs.
void storeValue(SettingsStore& store, const std::string& key, const Value& value) {
  if (auto* b = std::get_if<bool>(&value)) store.setBool(key, *b);
  if (auto* i = std::get_if<int32_t>(&value)) store.setInteger(key, *i);
  if (auto* f = std::get_if<float>(&value)) store.setFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
}

// Reads with a default that differs from the stored value, so a miss shows.
Value readValueLike(SettingsStore& store, const std::string& key, const Value& like) {
  if (auto* b = std::get_if<bool>(&like)) return store.getBool(key, !*b);
  // The default is 7 unless the stored value is 7 itself, when it becomes 8; either way a missing
  // key cannot pass for a correct read.
  if (auto* i = std::get_if<int32_t>(&like)) return store.getInteger(key, *i == 7 ? 8 : 7);
  if (std::holds_alternative<float>(like)) return store.getFloat(key, 12345.0f);
  return store.getString(key, "<default>");
}

// The bits are printed because to_string keeps six decimals: the smallest subnormal would show as
// 0.000000, just like zero, while its bits read 1.
std::string describe(const Value& value) {
  if (auto* f = std::get_if<float>(&value)) {
    return std::to_string(*f) + " (bits " + std::to_string(std::bit_cast<uint32_t>(*f)) + ")";
  }
  if (auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return std::to_string(std::get<int32_t>(value));
}

// Floats are compared by bits because == treats -0.0f and 0.0f as equal and would let a lost sign
// pass. The index check comes first so that std::get cannot throw on a different alternative.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// The values sit at the edges of their types: both int limits, floats from subnormal to infinite,
// and texts with control characters and multi-byte UTF-8. The text with a nul is built with an
// explicit length of 3, as the plain constructor would stop after "a". The empty string is tested
// as a key too.
TEST_F(SettingsStoreTest, EveryTypeRoundTripsExactlyThroughTheFile) {
  const std::vector<std::pair<std::string, Value>> cases = {
      {"MakeupLock", true},
      {"CameraLock", false},
      {"TotalGoldSum", int32_t{120}},
      {"zero", int32_t{0}},
      {"minus one", int32_t{-1}},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negative zero", -0.0f},
      {"smallest normal", std::numeric_limits<float>::min()},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"whole", 16777216.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"empty", std::string()},
      {"unicode", std::string("Perle \xC3\xA9t\xC3\xA9 \xF0\x9F\x90\x9A")},
      {"escapes", std::string("quote \" backslash \\ slash / tab \t newline \n bell \a")},
      {"embedded nul", std::string("a\0b", 3)},
      {"", std::string("empty key")},
      {"key with \"quotes\"\n and \xC3\xBC", int32_t{42}},
  };
  {
    // The inner scope destroys the writing store before the file is opened again.
    SettingsStore store;
    store.open(settingsPath());
    for (const auto& [key, value] : cases) storeValue(store, key, value);
    ASSERT_TRUE(store.flush());
  }
  auto store = reopen();
  // Equal counts show that no key was dropped, added or merged with another, which the reads by
  // key alone would not reveal.
  EXPECT_EQ(store->keys().size(), cases.size());
  for (const auto& [key, value] : cases) {
    const Value read = readValueLike(*store, key, value);
    EXPECT_TRUE(sameValue(read, value))
        << "key \"" << key << "\": wrote " << describe(value) << ", read " << describe(read);
  }
  EXPECT_TRUE(reef::errorLines().empty());
}

// Kept apart from the exact round trip because only being NaN is required here, not a particular
// bit pattern. The default of 1.0f makes a missing entry fail.
TEST_F(SettingsStoreTest, NotANumberStaysNotANumber) {
  {
    SettingsStore store;
    store.open(settingsPath());
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.flush());
  }
  EXPECT_TRUE(std::isnan(reopen()->getFloat("nan", 1.0f)));
}

// Pins the format byte for byte. Keys come out in byte order, capitals before small letters, and
// not in the order they were set. The float is written as 0.1, not as the longer decimal expansion
// of its stored value.
TEST_F(SettingsStoreTest, FileHoldsOneTypedEntryPerLine) {
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("TotalGoldSum", 120);
  store.setBool("IS_SOUND_ON", true);
  store.setFloat("volume", 0.1f);
  store.setString("name", "Pearl");
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(folder.read("settings.json"),
            "{\n"
            "  \"version\": 1,\n"
            "  \"values\": {\n"
            "    \"IS_SOUND_ON\": {\"bool\": true},\n"
            "    \"TotalGoldSum\": {\"int\": 120},\n"
            "    \"name\": {\"string\": \"Pearl\"},\n"
            "    \"volume\": {\"float\": 0.1}\n"
            "  }\n"
            "}\n");
  // After a successful flush no temporary file is left beside the settings.
  EXPECT_FALSE(folder.exists("settings.json.tmp"));
}

// A missing file is a normal first start, unlike an empty one, which counts as damaged: nothing is
// logged or kept aside. Reads without a default give 0, false or an empty string.
TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreWithDefaults) {
  SettingsStore store;
  store.open(settingsPath());
  EXPECT_TRUE(store.keys().empty());
  EXPECT_FALSE(store.has("TotalGoldSum"));
  EXPECT_EQ(store.getInteger("TotalGoldSum", -1), -1);
  EXPECT_EQ(store.getInteger("TotalGoldSum"), 0);
  EXPECT_TRUE(store.getBool("MakeupLock", true));
  EXPECT_FALSE(store.getBool("MakeupLock"));
  EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(store.getString("name", "Coral"), "Coral");
  EXPECT_EQ(store.getString("name"), "");
  EXPECT_TRUE(reef::errorLines().empty());
  EXPECT_TRUE(keptAsideFiles().empty());
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndLogsOncePerKey) {
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("gold", 5);
  store.setString("name", "Pearl");

  // Asking with both true and false shows that the default comes back, and not 5 converted to a
  // bool.
  EXPECT_TRUE(store.getBool("gold", true));
  EXPECT_FALSE(store.getBool("gold", false));
  EXPECT_EQ(store.getFloat("gold", 2.5f), 2.5f);
  EXPECT_EQ(store.getString("gold", "none"), "none");
  EXPECT_EQ(store.getInteger("name", 9), 9);
  EXPECT_EQ(store.getInteger("name", 9), 9);

  // Reads of the wrong type leave the stored value as it was. The four on "gold" and two on "name"
  // add up to just two lines, one per key.
  EXPECT_EQ(store.getInteger("gold", 0), 5);
  EXPECT_EQ(store.getString("name"), "Pearl");
  EXPECT_EQ(errorLinesMentioning("\"gold\""), 1u);
  EXPECT_EQ(errorLinesMentioning("\"name\""), 1u);
  EXPECT_EQ(reef::errorLines().size(), 2u);
}

// A key holds one value of one type, so the later bool takes the place of the int instead of
// standing beside it, and reading an int afterwards gives the default of -3.
TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTheValue) {
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("flag", 1);
  store.setBool("flag", true);
  ASSERT_TRUE(store.flush());
  auto reopened = reopen();
  EXPECT_TRUE(reopened->getBool("flag", false));
  EXPECT_EQ(reopened->getInteger("flag", -3), -3);
}

TEST_F(SettingsStoreTest, RemovedKeysAreGoneAfterReopen) {
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("lucky7", 7);
  store.setInteger("count", 1);
  ASSERT_TRUE(store.flush());
  store.remove("lucky7");
  // Removing a key that was never set is harmless and does not make the next flush fail.
  store.remove("never there");
  // Checked before the flush: removal shows in memory at once, and reaches the file only with the
  // flush below.
  EXPECT_FALSE(store.has("lucky7"));
  ASSERT_TRUE(store.flush());
  auto reopened = reopen();
  EXPECT_EQ(reopened->keys(), std::vector<std::string>{"count"});
  EXPECT_EQ(reopened->getInteger("lucky7", 0), 0);
}

TEST_F(SettingsStoreTest, UnflushedChangesAreNotOnDisk) {
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("saved", 1);
  ASSERT_TRUE(store.flush());
  store.setInteger("unsaved", 2);
  store.setInteger("saved", 3);
  // The first store is still open with newer values, so the second sees just what was flushed:
  // "saved" reads 1, not 3.
  auto reopened = reopen();
  EXPECT_FALSE(reopened->has("unsaved"));
  EXPECT_EQ(reopened->getInteger("saved", 0), 1);
}

TEST_F(SettingsStoreTest, DefaultFileLivesInTheWritableFolder) {
  reef::FileUtils::instance().setWritablePath(folder.file("data"));
  SettingsStore store;
  store.open();
  // Reset before any check so the global path does not leak into later tests. The store goes on
  // using the path it worked out in open(), which the next line confirms after the reset.
  reef::FileUtils::instance().setWritablePath("");
  EXPECT_EQ(store.path(), folder.file("data/settings.json"));
  store.setBool("IS_SOUND_ON", false);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(folder.exists("data/settings.json"));
}

// Unlike the settings file, the snapshot maps each key straight to its value, with no type
// wrapper. JSON has no number for infinity, so that float comes out as the text "-inf".
TEST_F(SettingsStoreTest, JsonSnapshotHoldsPlainValues) {
  SettingsStore store;
  store.open(settingsPath());
  store.setBool("IS_SOUND_ON", true);
  store.setInteger("TotalGoldSum", -12);
  store.setFloat("volume", 0.25f);
  store.setFloat("far", -std::numeric_limits<float>::infinity());
  store.setString("name", "Pe\"arl");

  rapidjson::Document snapshot;
  snapshot.Parse(store.toJson().c_str());
  ASSERT_FALSE(snapshot.HasParseError());
  ASSERT_TRUE(snapshot.IsObject());
  EXPECT_EQ(snapshot.MemberCount(), 5u);
  EXPECT_TRUE(snapshot["IS_SOUND_ON"].IsTrue());
  EXPECT_EQ(snapshot["TotalGoldSum"].GetInt(), -12);
  // 0.25 is exact in binary, so the float and the parsed double can be compared without a
  // tolerance.
  EXPECT_EQ(snapshot["volume"].GetDouble(), 0.25);
  EXPECT_STREQ(snapshot["far"].GetString(), "-inf");
  EXPECT_STREQ(snapshot["name"].GetString(), "Pe\"arl");
}

// For the damaged-file suite the contents are the whole file; for the bad-value suite they are
// only the value of one entry inside an otherwise good file.
struct CorruptCase {
  const char* name;
  std::string contents;
};

void PrintTo(const CorruptCase& corruptCase, std::ostream* out) { *out << corruptCase.name; }

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class SettingsStoreCorruptTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<CorruptCase> {};

// The bad file is logged once, kept aside byte for byte, and the store starts
// empty and saves normally.
TEST_P(SettingsStoreCorruptTest, BadFileIsLoggedOnceKeptAsideAndTheStoreStartsEmpty) {
  folder.write("settings.json", GetParam().contents);
  {
    auto store = reopen();
    EXPECT_TRUE(store->keys().empty());
    ASSERT_EQ(reef::errorLines().size(), 1u);
    EXPECT_NE(reef::errorLines()[0].find(settingsPath()), std::string::npos) << reef::errorLines()[0];
    EXPECT_EQ(keptAsideFiles(), std::vector<std::string>{"settings.json.corrupt-1"});
    EXPECT_EQ(folder.read("settings.json.corrupt-1"), GetParam().contents);
    // The bad file is moved, not copied, so there is no settings file until the next flush.
    EXPECT_FALSE(folder.exists("settings.json"));

    store->setInteger("TotalGoldSum", 30);
    ASSERT_TRUE(store->flush());
  }
  EXPECT_EQ(reopen()->getInteger("TotalGoldSum", -1), 30);
  // Still the one line from the first open: the file saved in between loads without a complaint.
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

// Some of these are well-formed JSON and are refused all the same: an array as root, a missing or
// newer version, missing values, 200 closed arrays, and a file of about 1.1 million bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreCorruptTest,
    ::testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"NotJson", "garbage\x01\x02"},
        CorruptCase{"Truncated", "{\n  \"version\": 1,\n  \"values\": {\n    \"TotalGoldSum\": {\"int\": 1"},
        CorruptCase{"TrailingBytes", "{\"version\": 1, \"values\": {}} x"},
        CorruptCase{"ArrayRoot", "[1, 2]"}, CorruptCase{"NoValues", "{\"version\": 1}"},
        CorruptCase{"NoVersion", "{\"values\": {}}"},
        CorruptCase{"NewerVersion", "{\"version\": 2, \"values\": {}}"},
        // Deep enough to overflow the stack of a recursive parse.
        CorruptCase{"NestedWithoutEnd", std::string(150000, '[')},
        CorruptCase{"NestedDeepButClosed", "{\"version\": 1, \"values\": {\"x\": " + std::string(200, '[') +
                                               std::string(200, ']') + "}}"},
        // Valid, but far larger than the game ever writes.
        CorruptCase{"TooLarge", "{\"version\": 1, \"values\": {\"name\": {\"string\": \"" +
                                    std::string(1100000, 'x') + "\"}}}"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

// One bad entry spoils only its key: every good value is kept (and written
// back at once), the file as it was is kept aside, one line names the key.
class SettingsStoreBadValueTest : public SettingsStoreTest,
                                  public ::testing::WithParamInterface<CorruptCase> {};

// The bad entry stands between two good ones, so the load has to carry on past it to find
// "MakeupLock".
TEST_P(SettingsStoreBadValueTest, OnlyTheBadKeyReadsAsItsDefault) {
  const std::string contents =
      "{\"version\": 1, \"values\": {\"TotalGoldSum\": {\"int\": 250}, \"a\": " + GetParam().contents +
      ", \"MakeupLock\": {\"bool\": true}}}";
  folder.write("settings.json", contents);
  {
    // Nothing is set or flushed in this block, so the clean reopen further down depends on open()
    // itself writing the good values back.
    auto store = reopen();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"MakeupLock", "TotalGoldSum"}));
    EXPECT_EQ(store->getInteger("TotalGoldSum", -1), 250);
    EXPECT_TRUE(store->getBool("MakeupLock", false));
    EXPECT_EQ(store->getInteger("a", 7), 7);
    ASSERT_EQ(reef::errorLines().size(), 1u);
    EXPECT_NE(reef::errorLines()[0].find("\"a\""), std::string::npos) << reef::errorLines()[0];
    EXPECT_NE(reef::errorLines()[0].find(settingsPath()), std::string::npos) << reef::errorLines()[0];
    EXPECT_EQ(keptAsideFiles(), std::vector<std::string>{"settings.json.corrupt-1"});
    EXPECT_EQ(folder.read("settings.json.corrupt-1"), contents);
  }
  // Saved at once: the next launch reads the good values without a word.
  reef::clearErrorLines();
  auto again = reopen();
  EXPECT_EQ(again->getInteger("TotalGoldSum", -1), 250);
  EXPECT_FALSE(again->has("a"));
  EXPECT_TRUE(reef::errorLines().empty());
}

// The range cases lie just outside their types: 2147483648 is one more than the largest int32_t,
// and 1e39 exceeds the largest float, about 3.4e38. An entry needs exactly one known type name
// with a value that fits it, so 1 does not pass for a bool nor 1.5 for an int.
INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreBadValueTest,
                         ::testing::Values(CorruptCase{"IntThatIsAText", "{\"int\": \"x\"}"},
                                           CorruptCase{"UntypedValue", "5"},
                                           CorruptCase{"UnknownType", "{\"long\": 5}"},
                                           CorruptCase{"TwoTypes", "{\"int\": 5, \"bool\": true}"},
                                           CorruptCase{"FractionalInt", "{\"int\": 1.5}"},
                                           CorruptCase{"IntOutOfRange", "{\"int\": 2147483648}"},
                                           CorruptCase{"FloatOutOfRange", "{\"float\": 1e39}"},
                                           CorruptCase{"WrongBool", "{\"bool\": 1}"},
                                           CorruptCase{"WrongString", "{\"string\": null}"}),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(SettingsStoreTest, AnUnfinishedSaveIsRemovedAtOpen) {
  {
    auto store = reopen();
    store->setInteger("TotalGoldSum", 40);
    ASSERT_TRUE(store->flush());
  }
  // Imitates a save that stopped halfway. The temporary file is never taken for settings: open()
  // deletes it without logging and reads the complete file, which still holds 40.
  folder.write("settings.json.tmp", "{\n  \"version\": 1,\n  \"val");
  auto store = reopen();
  EXPECT_FALSE(folder.exists("settings.json.tmp"));
  EXPECT_EQ(store->getInteger("TotalGoldSum", -1), 40);
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(SettingsStoreTest, EveryTruncationOfAValidFileIsDetected) {
  {
    SettingsStore store;
    store.open(settingsPath());
    store.setInteger("TotalGoldSum", 123456);
    store.setBool("MakeupLock", true);
    store.setFloat("volume", 0.75f);
    store.setString("name", "Pearl");
    ASSERT_TRUE(store.flush());
  }
  const std::string whole = folder.read("settings.json");
  // Dropping the final newline leaves a complete document; any shorter cut must not load.
  for (size_t length = 0; length + 1 < whole.size(); ++length) {
    folder.write("settings.json", whole.substr(0, length));
    reef::clearErrorLines();
    auto store = reopen();
    EXPECT_TRUE(store->keys().empty()) << "cut at " << length;
    EXPECT_EQ(reef::errorLines().size(), 1u) << "cut at " << length;
    // Frees the name for the next round; otherwise the kept-aside copies would climb to -2, -3 and
    // so on, and pile up in the folder.
    std::filesystem::remove(folder.file("settings.json.corrupt-1"));
  }
}

// With 1 and 2 taken, the bad file gets the next free number, 3, and the older copies keep their
// contents.
TEST_F(SettingsStoreTest, KeptAsideFilesAreNeverOverwritten) {
  folder.write("settings.json.corrupt-1", "first");
  folder.write("settings.json.corrupt-2", "second");
  folder.write("settings.json", "third");
  reopen();
  EXPECT_EQ(keptAsideFiles(), (std::vector<std::string>{"settings.json.corrupt-1", "settings.json.corrupt-2",
                                                        "settings.json.corrupt-3"}));
  EXPECT_EQ(folder.read("settings.json.corrupt-1"), "first");
  EXPECT_EQ(folder.read("settings.json.corrupt-2"), "second");
  EXPECT_EQ(folder.read("settings.json.corrupt-3"), "third");
}

// Runs `body` in a child process that cannot write into `folder` (the owner's
// write bit is cleared; root gives up its rights first, since it would bypass
// that), and returns the child's exit code.
int runWithoutWriteAccess(const std::string& folder, const std::function<int()>& body) {
  ::chmod(folder.c_str(), 0555);
  // The folder mode is cleared to 0555 before the fork, which still lets the child list and read
  // files there, and is put back once the child has ended.
  const pid_t child = ::fork();
  // The child leaves through _exit so that it does not run the exit handlers or flush the output
  // buffers it inherited from the test process.
  if (child == 0) {
    // The group is changed first, because after setuid the process would no longer have the right
    // to do it. Code 100 sets a failure here apart from the small codes the bodies return.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0700);
  // A child ended by a signal gives 200 plus its number, for example 209 for SIGKILL, so a crash
  // can never look like the 0 of a passing body.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST_F(SettingsStoreTest, FailedFlushReportsFalseAndLeavesThePreviousFile) {
  {
    SettingsStore store;
    store.open(settingsPath());
    store.setInteger("TotalGoldSum", 1);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = folder.read("settings.json");
  const std::string path = settingsPath();
  // Each exit code names the check that failed: 1 for a flush that claimed success, 2 for a
  // missing or extra error line or one without the path, 3 for a value lost from memory. The lines
  // are cleared in the child's own copy of the process, so the parent's list is unaffected.
  const int result = runWithoutWriteAccess(folder.path(), [&path] {
    reef::clearErrorLines();
    SettingsStore store;
    store.open(path);
    store.setInteger("TotalGoldSum", 2);
    if (store.flush()) return 1;
    if (reef::errorLines().size() != 1 || reef::errorLines()[0].find(path) == std::string::npos) return 2;
    if (store.getInteger("TotalGoldSum", 0) != 2) return 3;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.read("settings.json"), before);
  // The failed save leaves neither a temporary file nor a changed settings file, and the value
  // from the first store still loads.
  EXPECT_FALSE(folder.exists("settings.json.tmp"));
  EXPECT_EQ(reopen()->getInteger("TotalGoldSum", 0), 1);
}

TEST_F(SettingsStoreTest, BadFileThatCannotBeKeptAsideIsNotSavedOver) {
  folder.write("settings.json", "{broken");
  const std::string path = settingsPath();
  const int result = runWithoutWriteAccess(folder.path(), [&path] {
    reef::clearErrorLines();
    SettingsStore store;
    store.open(path);
    // The store still starts empty with one error line even though the bad file could not be moved
    // away.
    if (!store.keys().empty() || reef::errorLines().size() != 1) return 1;
    store.setInteger("TotalGoldSum", 2);
    // Saving here would destroy the only copy of the bad file, so flush has to refuse while that
    // file is still in place.
    if (store.flush()) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.read("settings.json"), "{broken");
  EXPECT_TRUE(keptAsideFiles().empty());

  // Once the folder is writable again the next flush moves it aside first.
  SettingsStore store;
  store.open(settingsPath());
  store.setInteger("TotalGoldSum", 3);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(folder.read("settings.json.corrupt-1"), "{broken");
  EXPECT_EQ(reopen()->getInteger("TotalGoldSum", 0), 3);
}

// A child keeps saving a rising counter and reports each successful flush
// through a pipe; it is killed at random moments. After each kill the file
// must load cleanly with the last reported value or the one after it.
TEST_F(SettingsStoreTest, SurvivesBeingKilledAtAnyMomentWhileSaving) {
  // A new seed each time varies the kill moments between test runs; the trace adds it to any
  // failure message so that the same delays can be drawn again.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killDelayMicroseconds(0, 5000);
  const std::string path = settingsPath();
  // Makes the file more than 3000 bytes long. The counter is appended to the padding on every
  // save, so a file mixing two saves would show a mismatch between the two keys.
  const std::string padding(3000, 'p');

  // The highest counter loaded so far, used as the lower bound if a run reports nothing.
  int32_t floor = 0;
  for (int run = 0; run < 50; ++run) {
    int pipeFds[2];
    // Created before the fork so that both processes hold its ends.
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SettingsStore store;
      store.open(path);
      // Has no end condition: the child runs until it is killed or a step fails. It continues from
      // the value on disk, so the counter keeps rising across runs.
      for (int32_t value = store.getInteger("counter", 0) + 1;; ++value) {
        store.setInteger("counter", value);
        store.setString("padding", padding + std::to_string(value));
        if (!store.flush()) ::_exit(3);
        // Reported only after the flush succeeded, so a reported value must be in the file. A kill
        // between the two steps leaves the file one ahead of the report.
        if (::write(pipeFds[1], &value, sizeof value) != sizeof value) ::_exit(4);
      }
    }
    ::close(pipeFds[1]);
    // The parent has just closed its own write end; while that stayed open, the draining loop
    // after the kill would never reach end of file.
    int32_t reported = floor;
    int32_t value = 0;
    // Blocks until the first report, so the kill delay starts after at least one completed save.
    if (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
    ::usleep(killDelayMicroseconds(random));
    ::kill(child, SIGKILL);
    while (::read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 3 or 4 would mean the child stopped by itself on a failed flush or pipe write, and
    // the run would prove nothing about kills.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run << " status " << status;

    reef::clearErrorLines();
    auto store = reopen();
    EXPECT_EQ(reef::errorLines(), std::vector<std::string>{}) << "run " << run;
    const int32_t loaded = store->getInteger("counter", -1);
    // If the last report was 12, the file must hold 12, or 13 when the kill came after the save
    // but before its report. Less means a confirmed save was lost.
    EXPECT_GE(loaded, reported) << "run " << run;
    EXPECT_LE(loaded, reported + 1) << "run " << run;
    EXPECT_EQ(store->getString("padding"), padding + std::to_string(loaded)) << "run " << run;
    floor = std::max(loaded, floor);
  }
  // Each of the 50 runs waited for at least one new save, so the counter has risen by at least one
  // per run.
  EXPECT_GE(floor, 50);
  EXPECT_TRUE(keptAsideFiles().empty());
  EXPECT_FALSE(folder.exists("settings.json.tmp")) << "an unfinished save is cleaned at open";
}

}  // namespace
