// The glyphs of every label, rasterised once per font, size and sub-pixel
// position into shared texture pages, so that text which changes (a gold
// counter) only rasterises and uploads glyphs it has not shown before, and
// labels on one page batch into one draw call.
//
// Pages are premultiplied white coverage; a label tints them with its vertex
// colour. New glyphs go to the page's memory copy at once and to its texture
// at the next draw (uploadPending), so text can be laid out without a GL
// context. clear() drops every page (fonts unloaded, GL context gone); the
// generation tells labels to look their glyphs up again.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLResource.h"
#include "render/Image.h"
#include "render/Texture2D.h"

namespace reef {

class Font;

// After a lost context every page is uploaded again from its rasterised
// copy (the pages' textures are refilled by the atlas, see GLResource).
class GlyphAtlas : public GLResource {
 public:
  static constexpr int kPageSize = 512;
  // Sub-pixel pen positions are rounded to quarters of a pixel.
  static constexpr int kSubpixelSteps = 4;

  struct Glyph {
    int page = -1;                            // -1: nothing to draw (a space, or a glyph too big for a page)
    int x = 0, y = 0, width = 0, height = 0;  // in the page, y down
    int left = 0, top = 0;                    // bitmap offset from the pen on the baseline (y down)
  };

  static GlyphAtlas& instance();

  // The glyph at that size with the pen `shiftX` (in [0, 1)) past a whole pixel.
  const Glyph& glyph(const Font& font, float size, char32_t codepoint, float shiftX);
  // The page's texture, with every glyph added so far uploaded.
  Texture2D* texture(int page);
  // The page's pixels (premultiplied white coverage, top row first).
  const Image& pageImage(int page) const { return pages_[page].image; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Glyphs rasterised since start (a counter changing every frame adds none once its digits are in).
  uint64_t glyphsRasterised() const { return rasterised_; }

  void clear();
  uint64_t generation() const { return generation_; }

 protected:
  void forgetContext() override {}
  void recreate() override;

 private:
  GlyphAtlas() : GLResource(Order::Dependents) {}
  struct Page {
    Image image{kPageSize, kPageSize};
    RefPtr<Texture2D> texture;
    std::vector<Rect> pending;  // glyph rectangles not yet on the texture
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  using Key = std::tuple<const Font*, uint32_t, char32_t, int>;

  bool place(int width, int height, int& page, int& x, int& y);

  std::map<Key, Glyph> glyphs_;
  std::vector<Page> pages_;
  std::vector<uint8_t> scratch_;  // one glyph's pixels for an upload
  uint64_t rasterised_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace reef
