// Nesting too deep for the stack is refused before any parse or walk, by the
// shared parse and by every loader of JSON and XML files built on it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "anim/Atlas.h"
#include "anim/ParticleEmitterConfig.h"
#include "anim/SkeletonJson.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "ui/LayoutDocument.h"

namespace {

// Puts all the openers before all the closers, so nested(2) gives "[[]]". With the object pair the
// innermost key has no value, as in {"a":} for depth 1, so such a text is bad JSON at any depth
// and gets the nesting refusal only if depth is checked before the parse.
std::string nested(size_t depth, const char* open = "[", const char* close = "]") {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += open;
  for (size_t i = 0; i < depth; ++i) text += close;
  return text;
}

struct NestingCase {
  const char* name;
  std::string text;
  // Matched as a substring of the fault, so the rest of the message may change freely.
  const char* refusal;  // what the fault says, none when the text parses
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NestingCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const NestingCase& c, std::ostream* out) { *out << c.name; }

class JsonNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNestingTest, DeeperThanTheLimitIsRefused) {
  rapidjson::Document document;
  const auto fault = reef::parseJsonText(document, GetParam().text);
  if (!GetParam().refusal) {
    EXPECT_FALSE(fault) << fault->what;
    return;
  }
  // Has to be an ASSERT, since the next line dereferences the fault.
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->what.find(GetParam().refusal), std::string::npos) << fault->what;
}

// The literal 128 ties these cases to kMaxJsonNesting, so both change together. With the stray
// closers, a count allowed to go negative would start at -4 and reach only 125 after 129 openers.
// In the escaped quote case, a scan that took \" for the end of the text would count the 1000
// braces.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNestingTest,
    ::testing::Values(
        NestingCase{"AtTheLimit", nested(reef::kMaxJsonNesting), nullptr},
        NestingCase{"OnePastTheLimit", nested(reef::kMaxJsonNesting + 1), "nested deeper than 128"},
        NestingCase{"ObjectsPastTheLimit", nested(reef::kMaxJsonNesting + 1, "{\"a\":", "}"),
                    "nested deeper than 128"},
        NestingCase{"OpenedWithoutEnd", std::string(150000, '['), "nested deeper than 128"},
        NestingCase{"BracketsInsideTexts", "[\"" + std::string(1000, '[') + "\"]", nullptr},
        NestingCase{"EscapedQuoteInsideAText", "[\"\\\"" + std::string(1000, '{') + "\"]", nullptr},
        NestingCase{"StrayClosersDoNotHideDepth", "]]]]" + nested(reef::kMaxJsonNesting + 1),
                    "nested deeper than 128"},
        NestingCase{"BadJsonStillSaysWhy", "{\"a\": }", "Invalid value"}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

// Each loader refuses a file nested 150,000 deep with one line naming it.
struct LoaderCase {
  const char* name;
  const char* fileName;
  std::string contents;
  // A plain function pointer, so the lambdas below must not capture; true means the loader
  // produced an object.
  bool (*loads)(const std::string& path);
};

void PrintTo(const LoaderCase& c, std::ostream* out) { *out << c.name; }

class DeepFileTest : public ::testing::TestWithParam<LoaderCase> {
 protected:
  // The error lines outlive a single test, so they are emptied for the count of one to hold.
  void SetUp() override { reef::clearErrorLines(); }
  reef::testing::TempFolder folder;
};

TEST_P(DeepFileTest, IsRefusedWithOneLineNamingIt) {
  folder.write(GetParam().fileName, GetParam().contents);
  EXPECT_FALSE(GetParam().loads(folder.file(GetParam().fileName)));
  // Stops here on a wrong count, because the next line reads element 0.
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_NE(reef::errorLines()[0].find(GetParam().fileName), std::string::npos) << reef::errorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, DeepFileTest,
    ::testing::Values(
        LoaderCase{"Layout", "deep.csb", std::string(150000, '['),
                   [](const std::string& path) { return reef::ui::LayoutDocument::load(path) != nullptr; }},
        LoaderCase{"Skeleton", "deep.json", "{\"bones\": " + std::string(150000, '['),
                   [](const std::string& path) {
                     // This parse takes text and an atlas rather than a file, so the lambda
                     // supplies a one-page atlas and reads the file itself; the path goes along as
                     // the last argument.
                     auto atlas = reef::Atlas::parse("page page.png 4 4\n", "", "page.atlas");
                     std::ifstream in(path);
                     const std::string json(std::istreambuf_iterator<char>(in), {});
                     return reef::SkeletonJson::parse(json, std::move(atlas), 1, path) != nullptr;
                   }},
        // XML: the parser walks without recursion; the file is refused for what it is.
        LoaderCase{"Particles", "deep.plist", "<plist>" + nested(150000, "<a>", "</a>") + "</plist>",
                   [](const std::string& path) {
                     return reef::ParticleEmitterConfig::loadFromFile(path) != nullptr;
                   }}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

}  // namespace
