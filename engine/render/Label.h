// A text node: UTF-8 text in a TrueType/OpenType font at a pixel size,
// wrapped to a width, aligned in its box and tinted.
//
// The text is laid out at once (so getContentSize() is right straight after
// setString) and drawn as one quad per glyph from the shared glyph atlas
// (GlyphAtlas): a change rasterises only glyphs the atlas lacks.
// Content size: the dimensions when given, else the text's own extent; with
// only a width, the height follows the lines.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/Font.h"
#include "render/Image.h"
#include "scene/Node.h"

namespace reef {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
 public:
  // None (after one error line) when the font cannot be loaded.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::LEFT,
                              TextVAlignment vAlignment = TextVAlignment::TOP);

  void setString(const std::string& utf8);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // Multiplies the node's colour and opacity.
  void setTextColor(Color4B color) { textColor_ = color; }
  Color4B getTextColor() const { return textColor_; }

  // Wrap at this width (0: only at line breaks).
  void setMaxLineWidth(float width);
  // A fixed box; 0 in either direction means "fit the text".
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }
  void setAlignment(TextHAlignment hAlignment);
  void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
  TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
  TextVAlignment getVerticalAlignment() const { return vAlignment_; }

  int getLineCount() const { return static_cast<int>(lines_.size()); }
  // The laid-out lines, as UTF-32.
  const std::vector<std::u32string>& lines() const { return lines_; }
  // The text's coverage in its box as an image (white, premultiplied), for
  // tests and tools; composed from the atlas on each call.
  Image getBitmap() const;

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "Label"; }
  void describe(NodeDescription& description) const override;

 protected:
  Label() = default;

 private:
  void relayout();
  float lineWidth(const char32_t* line, size_t length) const;
  float lineWidth(const std::u32string& line) const { return lineWidth(line.data(), line.size()); }
  // Breaks decoded_[begin, end) into lines of at most `maxWidth` (none: one line).
  void wrapParagraph(size_t begin, size_t end, float maxWidth);
  // Appends decoded_[begin, end) as a line, in a recycled buffer.
  void addLine(size_t begin, size_t end, bool trimTrailingSpaces);
  void recycleLines();
  // Places each glyph of the lines in the box, from the atlas.
  void placeGlyphs();

  // One glyph in content coordinates (y up) with its texture rectangle.
  struct GlyphQuad {
    int page;
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };

  RefPtr<Font> font_;
  std::string text_;
  float fontSize_ = 12;
  Color4B textColor_{255, 255, 255, 255};
  float maxLineWidth_ = 0;
  Size dimensions_;
  TextHAlignment hAlignment_ = TextHAlignment::LEFT;
  TextVAlignment vAlignment_ = TextVAlignment::TOP;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;

  // A text change reuses these buffers: once its glyphs are on the page, it allocates nothing.
  std::u32string decoded_;
  std::vector<std::u32string> lines_;
  std::vector<std::u32string> spareLines_;
  float textHeight_ = 0;
  std::vector<GlyphQuad> quads_;
  uint64_t atlasGeneration_ = 0;
};

}  // namespace reef
