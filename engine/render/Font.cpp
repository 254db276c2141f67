/*
 * Turns a font file into metrics and antialiased glyph bitmaps through stb_truetype, keeping one
 * shared Font per full path. load finds or reads the bytes, and init checks the table directory
 * before the library parses it. The metric methods need that setup and convert font units to
 * pixels through scaleFor. A destroyed font clears the glyph atlas, whose keys hold font
 * addresses.
 */
#include "render/Font.h"

#include <cmath>
#include <map>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/GlyphAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace reef {

// info points into data_, so those bytes must stay in place and unchanged for as long as the face
// is used. The three metrics are in unscaled font units.
struct Font::Face {
  stbtt_fontinfo info;
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

std::map<std::string, RefPtr<Font>>& loadedFonts() {
  static std::map<std::string, RefPtr<Font>> fonts;
  return fonts;
}

}  // namespace

Font::Font() : face_(std::make_unique<Face>()) {}
// A later font could take this one's address: its glyphs must go.
Font::~Font() { GlyphAtlas::instance().clear(); }

Font* Font::load(const std::string& fontFile) {
  const std::string fullPath = FileUtils::instance().fullPathForFilename(fontFile);
  if (fullPath.empty()) {
    REEF_LOG_ERROR("Font: cannot find \"%s\"", fontFile.c_str());
    return nullptr;
  }
  auto& fonts = loadedFonts();
  if (auto it = fonts.find(fullPath); it != fonts.end()) return it->second.get();
  auto bytes = FileUtils::instance().readBytes(fullPath);
  auto* font = new Font();
  if (!bytes || !font->init(std::move(*bytes), fullPath)) {
    REEF_LOG_ERROR("Font: \"%s\" is not a TrueType or OpenType font", fontFile.c_str());
    delete font;
    return nullptr;
  }
  // The map holds its own reference, so the one from new is given up here and callers only borrow
  // the returned pointer.
  fonts.emplace(fullPath, font);
  font->release();
  return font;
}

void Font::unloadAll() { loadedFonts().clear(); }

namespace {

uint32_t bigEndian(const std::vector<uint8_t>& data, size_t at, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value = value << 8 | data[at + i];
  return value;
}

// Every table the directory at `offset` names lies within the file.
bool tablesInside(const std::vector<uint8_t>& data, size_t offset) {
  constexpr size_t kDirectory = 12, kRecord = 16;
  // Checking the size first keeps the subtraction below from wrapping. Ten tables, for example,
  // need 12 + 10 * 16 = 172 bytes from offset.
  if (data.size() < offset + kDirectory) return false;
  const size_t tables = bigEndian(data, offset + 4, 2);
  if (data.size() - offset - kDirectory < tables * kRecord) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = offset + kDirectory + i * kRecord;
    // Table positions count from the start of the file, not from offset. The sum is 64-bit because
    // two 32-bit values could wrap.
    const uint64_t start = bigEndian(data, record + 8, 4), length = bigEndian(data, record + 12, 4);
    if (start + length > data.size()) return false;
  }
  return true;
}

}  // namespace

bool Font::init(std::vector<uint8_t> data, const std::string& path) {
  data_ = std::move(data);
  path_ = path;
  if (data_.empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  // stb_truetype trusts the table directory; a file cut short would be read past its end.
  if (offset < 0 || !tablesInside(data_, static_cast<size_t>(offset)) ||
      !stbtt_InitFont(&face_->info, data_.data(), offset))
    return false;
  stbtt_GetFontVMetrics(&face_->info, &face_->ascent, &face_->descent, &face_->lineGap);
  return true;
}

// Pixels per font unit: with 2048 units per em, size 32 gives 32 / 2048 = 1/64.
float Font::scaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, size); }

float Font::ascent(float size) const { return face_->ascent * scaleFor(size); }
float Font::descent(float size) const { return face_->descent * scaleFor(size); }

// Descent is negative, so subtracting it adds its depth: 1600 + 400 + 48 = 2048 units make 32
// pixels at a scale of 1/64.
float Font::lineHeight(float size) const {
  return (face_->ascent - face_->descent + face_->lineGap) * scaleFor(size);
}

float Font::advance(char32_t codepoint, float size) const {
  int advanceWidth = 0, leftBearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advanceWidth, &leftBearing);
  return advanceWidth * scaleFor(size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right)) *
         scaleFor(size);
}

bool Font::hasGlyph(char32_t codepoint) const {
  // Index 0 is the font's missing-glyph shape.
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

Font::Glyph Font::rasterize(char32_t codepoint, float size, float shiftX) const {
  Glyph glyph;
  const float scale = scaleFor(size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box and the bitmap below must use the same scale and shift, or the coverage would not
  // match the size measured here.
  stbtt_GetCodepointBitmapBoxSubpixel(&face_->info, static_cast<int>(codepoint), scale, scale, shiftX, 0, &x0,
                                      &y0, &x1, &y1);
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  glyph.left = x0;
  glyph.top = y0;
  // A space has an empty box and returns without coverage.
  if (glyph.width <= 0 || glyph.height <= 0) return glyph;
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  stbtt_MakeCodepointBitmapSubpixel(&face_->info, glyph.coverage.data(), glyph.width, glyph.height,
                                    glyph.width, scale, scale, shiftX, 0, static_cast<int>(codepoint));
  return glyph;
}

}  // namespace reef
