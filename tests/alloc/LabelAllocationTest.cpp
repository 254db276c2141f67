// A label whose text changes (a counter, a caption) reuses its buffers: once
// the glyphs of its texts are on the glyph page, a change allocates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "base/Ref.h"
#include "render/Label.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

TEST(LabelAllocationTest, TextChangesWithGlyphsOnThePageAllocateNothing) {
  reef::RefPtr<reef::Label> label(reef::Label::createWithTTF("0", kFont, 24));
  ASSERT_TRUE(label);
  label->setMaxLineWidth(150);
  // Long enough for heap buffers, wrapped onto several lines, several paragraphs.
  const std::vector<std::string> texts = {"12345",
                                          "99999+",
                                          "7",
                                          "Wash her hair and make her shine",
                                          "Caf\u00E9 ok\r\nline two",
                                          "",
                                          "45 gold coins for you"};
  for (const std::string& text : texts) label->setString(text);  // glyphs onto the page
  alloc_counter::start();
  for (const std::string& text : texts) label->setString(text);
  alloc_counter::stop();
  EXPECT_EQ(alloc_counter::ownAllocations(), 0u) << alloc_counter::describeOwnStacks();
  label->setString("Wash her hair and make her shine");
  EXPECT_GT(label->getLineCount(), 1);
  label.reset();
  reef::AutoreleasePool::instance().drain();
}

}  // namespace
