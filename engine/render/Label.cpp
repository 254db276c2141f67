/*
 * Text passes through three stages: UTF-8 is decoded to code points, the code points are broken
 * into lines, and each line's glyphs become quads cut to the content box. The setters that affect
 * layout store their value and run all the stages through relayout(); colour and blending are read
 * at draw time. Drawing repeats the last stage alone when the atlas generation has changed, since
 * the lines do not depend on where glyphs sit in the atlas.
 */
#include "render/Label.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/GlyphAtlas.h"
#include "render/Renderer.h"
#include "render/Vertex.h"
#include "scene/NodeDescription.h"

namespace reef {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Malformed input never fails: each bad byte yields one replacement character and decoding resumes
// at the byte after it, so a valid character following a broken sequence survives.
void decodeUtf8(const std::string& text, std::u32string& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's high bits give the number of continuation bytes: 0xE2 >> 4 is 0xE, so two
    // follow. A stray continuation byte such as 0x82 matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, and each continuation byte adds six bits. For E2 82
    // AC: 0xE2 & 0x0F is 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Surrogate halves and values past U+10FFFF are not characters, even when their bytes are well
    // formed.
    if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

void trimTrailingSpaces(std::u32string& line) {
  while (!line.empty() && isSpace(line.back())) line.pop_back();
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  Font* font = Font::load(fontFile);
  if (!font) return nullptr;
  auto* label = new Label();
  if (!label->init()) {
    delete label;
    return nullptr;
  }
  label->font_ = RefPtr<Font>(font);
  label->fontSize_ = std::max(fontSize, 1.0f);
  label->dimensions_ = dimensions;
  label->hAlignment_ = hAlignment;
  label->vAlignment_ = vAlignment;
  label->setAnchorPoint({0.5f, 0.5f});
  // Set directly, not through setString(): that returns early when the text is unchanged, so an
  // empty label would never be laid out and its content size would ignore the dimensions. The
  // layout runs once, after every field it reads is set.
  label->text_ = text;
  label->relayout();
  label->autorelease();
  return label;
}

void Label::setString(const std::string& utf8) {
  if (utf8 == text_) return;
  text_ = utf8;
  relayout();
}

void Label::setFontSize(float size) {
  fontSize_ = std::max(size, 1.0f);
  relayout();
}

void Label::setMaxLineWidth(float width) {
  maxLineWidth_ = std::max(width, 0.0f);
  relayout();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = {std::max(width, 0.0f), std::max(height, 0.0f)};
  relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  relayout();
}

// Kerning counts between neighbours only, so nothing is added after the last character.
// placeGlyphs() moves its pen by the same sums, which keeps alignment and wrapping in step with
// what is drawn.
float Label::lineWidth(const char32_t* line, size_t length) const {
  float width = 0;
  for (size_t i = 0; i < length; ++i) {
    width += font_->advance(line[i], fontSize_);
    if (i + 1 < length) width += font_->kerning(line[i], line[i + 1], fontSize_);
  }
  return width;
}

// Last line first: the next layout takes the spare buffers back in line
// order, so each buffer keeps serving the same line and soon fits it.
void Label::recycleLines() {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) spareLines_.push_back(std::move(*line));
  lines_.clear();
}

void Label::addLine(size_t begin, size_t end, bool trimTrailing) {
  if (spareLines_.empty()) {
    lines_.emplace_back();
  } else {
    lines_.push_back(std::move(spareLines_.back()));
    spareLines_.pop_back();
  }
  std::u32string& line = lines_.back();
  // Assigning into a recycled string reuses its capacity.
  line.assign(decoded_, begin, end - begin);
  if (trimTrailing) trimTrailingSpaces(line);
}

// A line is always a stretch of the paragraph: a break ends it at the last
// space (or anywhere in scripts without spaces), the next one starts after
// the spaces that follow.
void Label::wrapParagraph(size_t begin, size_t end, float maxWidth) {
  if (maxWidth <= 0) {
    addLine(begin, end, false);
    return;
  }
  size_t lineStart = begin;
  size_t lastBreak = std::u32string::npos;  // index after which the line may break
  float width = 0;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = decoded_[i];
    const float advance =
        font_->advance(c, fontSize_) + (i == lineStart ? 0 : font_->kerning(decoded_[i - 1], c, fontSize_));
    // A space never starts a new line; it may hang past the width and is trimmed later. The first
    // character of a line is accepted whatever its width, so a very narrow box still gets one
    // character per line and the loop moves on.
    if (i != lineStart && !isSpace(c) && width + advance > maxWidth) {
      size_t rest = i;
      // With 10-unit characters, no kerning and a width of 45, "aa bb" overflows at the second b
      // (40 + 10). The last break is index 3, so the line is "aa" and the first b moves down. A
      // word with no break before it is split right here.
      if (lastBreak != std::u32string::npos && !breaksAnywhere(c)) rest = lastBreak;
      addLine(lineStart, rest, true);
      while (rest < i && isSpace(decoded_[rest])) ++rest;
      lineStart = rest;
      // Measures the characters carried over to the new line, without the current one, which is
      // added below.
      width = lineWidth(decoded_.data() + lineStart, i - lineStart);
      lastBreak = std::u32string::npos;
    }
    // If the break fell right before this character, it now starts a line, so its kerning with the
    // previous line's last character is left out.
    width += i == lineStart ? font_->advance(c, fontSize_) : advance;
    if (isSpace(c) || breaksAnywhere(c)) lastBreak = i + 1;
  }
  // Also runs for an empty paragraph, so a blank line in the text takes up a line.
  addLine(lineStart, end, true);
}

void Label::relayout() {
  recycleLines();
  quads_.clear();
  if (!font_) return;
  const float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
  decodeUtf8(text_, decoded_);
  size_t start = 0;
  // Empty text gives no lines at all, while "a\n" gives two, the second empty.
  while (!decoded_.empty()) {
    const size_t found = decoded_.find(U'\n', start);
    size_t end = found == std::u32string::npos ? decoded_.size() : found;
    // A carriage return before the line break, or at the end of the text, is dropped.
    const size_t paragraphEnd = end > start && decoded_[end - 1] == U'\r' ? end - 1 : end;
    wrapParagraph(start, paragraphEnd, wrap);
    if (found == std::u32string::npos) break;
    start = found + 1;
  }

  float widest = 0;
  for (const auto& line : lines_) widest = std::max(widest, lineWidth(line));
  textHeight_ = std::ceil(font_->lineHeight(fontSize_) * static_cast<float>(lines_.size()));
  const Size box{dimensions_.width > 0 ? dimensions_.width : std::ceil(widest),
                 dimensions_.height > 0 ? dimensions_.height : textHeight_};
  // Must come before placeGlyphs(), which aligns and cuts against the content size.
  setContentSize(box);
  placeGlyphs();
}

void Label::placeGlyphs() {
  quads_.clear();
  // Noted before the glyph lookups: should one of them change the generation, the numbers differ
  // and the next draw places the glyphs again.
  atlasGeneration_ = GlyphAtlas::instance().generation();
  if (!font_) return;
  GlyphAtlas& atlas = GlyphAtlas::instance();
  const Size box = getContentSize();
  const float lineHeight = font_->lineHeight(fontSize_);
  float top = 0;
  // Text taller than the box gives a negative top, so centred text is cut at both ends and
  // bottom-aligned text at its top.
  if (vAlignment_ == TextVAlignment::CENTER) top = std::floor((box.height - textHeight_) * 0.5f);
  if (vAlignment_ == TextVAlignment::BOTTOM) top = box.height - textHeight_;
  constexpr float kTexel = 1.0f / GlyphAtlas::kPageSize;

  for (size_t row = 0; row < lines_.size(); ++row) {
    const std::u32string& line = lines_[row];
    const float free = box.width - lineWidth(line);
    float pen = hAlignment_ == TextHAlignment::CENTER  ? std::floor(free * 0.5f)
                : hAlignment_ == TextHAlignment::RIGHT ? free
                                                       : 0;
    // Rounded to a whole pixel so that every glyph of the line sits on the same pixel row.
    const int baseline = static_cast<int>(std::round(top + font_->ascent(fontSize_) + lineHeight * row));
    for (size_t i = 0; i < line.size(); ++i) {
      const char32_t c = line[i];
      // The quad starts from the whole pixel, and the atlas receives the remaining fraction: a pen
      // at 12.3 gives 12 and about 0.3.
      const float whole = std::floor(pen);
      const GlyphAtlas::Glyph& glyph = atlas.glyph(*font_, fontSize_, c, pen - whole);
      pen += font_->advance(c, fontSize_);
      if (i + 1 < line.size()) pen += font_->kerning(c, line[i + 1], fontSize_);
      // The pen has already moved, so a character without a picture, still takes its width.
      if (glyph.page < 0) continue;
      // The glyph's box from the top-left of the content box (y down), cut to the box.
      float left = whole + glyph.left, right = left + glyph.width;
      float upper = static_cast<float>(baseline + glyph.top), lower = upper + glyph.height;
      float u0 = static_cast<float>(glyph.x), u1 = u0 + glyph.width;
      float v0 = static_cast<float>(glyph.y), v1 = v0 + glyph.height;
      // One texel covers one content unit, so a cut moves the texture edge by the same amount:
      // left = -2 with u0 = 40 becomes left = 0 with u0 = 42.
      if (left < 0) u0 -= left, left = 0;
      if (upper < 0) v0 -= upper, upper = 0;
      if (right > box.width) u1 -= right - box.width, right = box.width;
      if (lower > box.height) v1 -= lower - box.height, lower = box.height;
      if (right <= left || lower <= upper) continue;
      // Turns y from down to up: in a box 30 high, upper 5 and lower 17 become y0 = 13 and y1 =
      // 25.
      quads_.push_back({glyph.page, left, box.height - lower, right, box.height - upper, u0 * kTexel,
                        v0 * kTexel, u1 * kTexel, v1 * kTexel});
    }
  }
}

Image Label::getBitmap() const {
  const Size box = getContentSize();
  const int width = std::max(1, static_cast<int>(std::ceil(box.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(box.height)));
  Image bitmap(width, height);
  const GlyphAtlas& atlas = GlyphAtlas::instance();
  // The quads' texture positions belong to an earlier atlas state, and this const method cannot
  // place them again, so the picture stays transparent until a draw or a new layout.
  if (atlasGeneration_ != atlas.generation()) return bitmap;
  for (const GlyphQuad& quad : quads_) {
    const Image& page = atlas.pageImage(quad.page);
    const int x0 = static_cast<int>(quad.x0), top = height - static_cast<int>(quad.y1);
    const int w = static_cast<int>(quad.x1 - quad.x0), h = static_cast<int>(quad.y1 - quad.y0);
    const int pageX = static_cast<int>(std::lround(quad.u0 * GlyphAtlas::kPageSize));
    const int pageY = static_cast<int>(std::lround(quad.v0 * GlyphAtlas::kPageSize));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Neighbouring glyphs may overlap by a pixel; keep the stronger ink.
        const Color4B ink = page.pixel(pageX + x, pageY + y);
        if (ink.a > bitmap.pixel(x0 + x, top + y).a) bitmap.setPixel(x0 + x, top + y, ink);
      }
    }
  }
  return bitmap;
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  if (lines_.empty()) return;
  GlyphAtlas& atlas = GlyphAtlas::instance();
  if (atlasGeneration_ != atlas.generation()) placeGlyphs();
  if (quads_.empty()) return;
  const Color3B node = getDisplayedColor();
  // Integer products scaled back to 0..255: 200 tinted by 128 gives 25600 / 255 = 100.
  const Color3B tint{static_cast<uint8_t>(textColor_.r * node.r / 255),
                     static_cast<uint8_t>(textColor_.g * node.g / 255),
                     static_cast<uint8_t>(textColor_.b * node.b / 255)};
  const Color4B color =
      premultipliedColor(tint, static_cast<uint8_t>(textColor_.a * getDisplayedOpacity() / 255));
  // Placed quads have pages from 0 up, so the first one always fetches its texture; later ones
  // fetch only when the page changes.
  int page = -1;
  Texture2D* texture = nullptr;
  for (const GlyphQuad& glyph : quads_) {
    if (glyph.page != page) {
      page = glyph.page;
      texture = atlas.texture(page);
    }
    if (!texture) continue;
    // The bottom corners take v1, because texture rows run downwards while y runs up.
    const float corners[4][4] = {{glyph.x0, glyph.y0, glyph.u0, glyph.v1},
                                 {glyph.x1, glyph.y0, glyph.u1, glyph.v1},
                                 {glyph.x0, glyph.y1, glyph.u0, glyph.v0},
                                 {glyph.x1, glyph.y1, glyph.u1, glyph.v0}};
    QuadVertices quad;
    for (int i = 0; i < 4; ++i) {
      const auto p = transform.transformVector(corners[i][0], corners[i][1], 0, 1);
      quad[i] = {p[0], p[1], p[2], corners[i][2], corners[i][3], color};
    }
    renderer.drawQuad(quad, texture, nullptr, blend_);
  }
}

void Label::describe(NodeDescription& description) const { description.addText("text", getString()); }

}  // namespace reef
