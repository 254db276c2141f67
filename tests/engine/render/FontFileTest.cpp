// A font file cut short or with a broken table directory is refused with one
// line naming it, before the rasteriser reads past its end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "GLTestFixture.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"
#include "render/Font.h"
#include "render/Label.h"

namespace reef {
namespace {

// Reads the installed font as raw bytes. If it can't be opened the result is an empty string, so
// the Whole case then fails too instead of passing by accident.
std::string fontBytes() {
  std::ifstream in("/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FontCase {
  const char* name;
  std::string (*bytes)();
  bool loads;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

class FontFileTest : public testing::GLTestFixture, public ::testing::WithParamInterface<FontCase> {
 protected:
  void TearDown() override {
    Font::unloadAll();
    GLTestFixture::TearDown();
  }
};

TEST_P(FontFileTest, OnlyAWholeFontLoads) {
  ::reef::testing::TempFolder folder;
  folder.write("font.otf", GetParam().bytes());
  // The fixture does not clear the error log, so the test counts from here and expects exactly one
  // more line.
  const size_t before = errorLines().size();
  RefPtr<Label> label(Label::createWithTTF("Pearl", folder.file("font.otf"), 20));
  EXPECT_EQ(label.get() != nullptr, GetParam().loads);
  if (!GetParam().loads) {
    // This must be an ASSERT: the next line calls back(), which needs a log that isn't empty.
    ASSERT_EQ(errorLines().size(), before + 1);
    EXPECT_NE(errorLines().back().find("font.otf"), std::string::npos) << errorLines().back();
  }
}

// The cuts fall at different depths. An OpenType file opens with a 12-byte header followed by
// 16-byte table records, so 14 bytes end two bytes into the first record.
INSTANTIATE_TEST_SUITE_P(
    Files, FontFileTest,
    ::testing::Values(FontCase{"Whole", fontBytes, true},
                      FontCase{"Half", [] { return fontBytes().substr(0, fontBytes().size() / 2); }, false},
                      FontCase{"OnlyItsDirectory", [] { return fontBytes().substr(0, 200); }, false},
                      FontCase{"DirectoryCutShort", [] { return fontBytes().substr(0, 14); }, false}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reef
