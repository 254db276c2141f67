/*
 * Caches rasterised glyphs and packs them into shared square pages, each with a memory copy and a
 * texture made on demand. glyph looks up or rasterises, place finds room, and the new rectangle
 * waits in the page's pending list until texture uploads it. A caller must therefore fetch the
 * texture after its last new glyph, or that glyph is missing from it.
 */
#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "render/Font.h"

namespace reef {

namespace {

// A pixel of space around each glyph keeps linear filtering from bleeding
// a neighbour in.
constexpr int kPadding = 1;

uint32_t sizeBits(float size) {
  uint32_t bits = 0;
  std::memcpy(&bits, &size, sizeof bits);
  return bits;
}

}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
  // Never destroyed: fonts released during static destruction still reach it.
  static GlyphAtlas* atlas = new GlyphAtlas();
  return *atlas;
}

// References returned by glyph and page numbers end here; the raised generation is how a holder
// notices.
void GlyphAtlas::clear() {
  glyphs_.clear();
  pages_.clear();
  ++generation_;
}

// Fills the last page in shelves from left to right; earlier pages get no more glyphs. A 20 x 30
// glyph takes 21 x 31, so 24 fit on a shelf (504 pixels) and the 25th starts a new one 31 lower.
bool GlyphAtlas::place(int width, int height, int& page, int& x, int& y) {
  const int w = width + kPadding, h = height + kPadding;
  if (w > kPageSize || h > kPageSize) return false;
  if (pages_.empty()) pages_.emplace_back();
  Page* current = &pages_.back();
  if (current->shelfX + w > kPageSize) {
    current->shelfY += current->shelfHeight;
    current->shelfX = 0;
    current->shelfHeight = 0;
  }
  if (current->shelfY + h > kPageSize) {
    pages_.emplace_back();
    current = &pages_.back();
  }
  page = static_cast<int>(pages_.size()) - 1;
  x = current->shelfX;
  y = current->shelfY;
  current->shelfX += w;
  current->shelfHeight = std::max(current->shelfHeight, h);
  return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const Font& font, float size, char32_t codepoint, float shiftX) {
  // Rounds down to a quarter: 0.6 * 4 = 2.4 gives step 2, drawn at 0.5, so nearby shifts share one
  // bitmap.
  const int step = std::clamp(static_cast<int>(std::floor(shiftX * kSubpixelSteps)), 0, kSubpixelSteps - 1);
  const Key key{&font, sizeBits(size), codepoint, step};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const Font::Glyph bitmap = font.rasterize(codepoint, size, static_cast<float>(step) / kSubpixelSteps);
  ++rasterised_;
  Glyph glyph;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (place(bitmap.width, bitmap.height, glyph.page, glyph.x, glyph.y)) {
      Page& page = pages_[glyph.page];
      for (int gy = 0; gy < bitmap.height; ++gy) {
        uint8_t* row = page.image.data() + (static_cast<size_t>(glyph.y + gy) * kPageSize + glyph.x) * 4;
        const uint8_t* coverage = &bitmap.coverage[static_cast<size_t>(gy) * bitmap.width];
        // White premultiplied by its coverage has four equal channels: 128 becomes 128, 128, 128,
        // 128.
        for (int gx = 0; gx < bitmap.width; ++gx) std::memset(row + gx * 4, coverage[gx], 4);
      }
      page.pending.push_back(Rect(static_cast<float>(glyph.x), static_cast<float>(glyph.y),
                                  static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)));
    } else {
      REEF_LOG_ERROR("GlyphAtlas: a glyph of %dx%d does not fit a %d pixel page; it is left out",
                     bitmap.width, bitmap.height, kPageSize);
    }
  }
  // Blank and oversized glyphs are stored too, with page -1, so they are not rasterised again. Map
  // entries do not move, so the reference holds until clear.
  return glyphs_.emplace(key, glyph).first->second;
}

void GlyphAtlas::recreate() {
  for (Page& page : pages_) {
    if (!page.texture) continue;
    // The whole page goes up from memory, pending glyphs included, so the list can be emptied.
    page.texture->updateRegion(0, 0, kPageSize, kPageSize, page.image.data());
    page.pending.clear();
  }
}

Texture2D* GlyphAtlas::texture(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= pageCount()) return nullptr;
  Page& page = pages_[pageIndex];
  if (!page.texture) {
    page.texture = RefPtr<Texture2D>(Texture2D::createWithImage(page.image));
    if (page.texture) page.texture->setRefilledByOwner(true);
    page.pending.clear();
    return page.texture.get();
  }
  for (const Rect& rect : page.pending) {
    const int x = static_cast<int>(rect.origin.x), y = static_cast<int>(rect.origin.y);
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    // The upload takes tightly packed rows, while the page's rows are kPageSize pixels apart, so
    // the rectangle is copied out first.
    scratch_.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
      std::memcpy(&scratch_[static_cast<size_t>(row) * w * 4],
                  page.image.data() + (static_cast<size_t>(y + row) * kPageSize + x) * 4,
                  static_cast<size_t>(w) * 4);
    }
    page.texture->updateRegion(x, y, w, h, scratch_.data());
  }
  page.pending.clear();
  return page.texture.get();
}

}  // namespace reef
