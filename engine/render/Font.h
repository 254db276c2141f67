// A TrueType or OpenType (CFF) font, rasterised with stb_truetype: metrics,
// advances with kerning, and antialiased glyph coverage at any size.
// Fonts are loaded once per full path and shared by every label.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace reef {

class Font : public Ref {
 public:
  // The shared font for the file (found through FileUtils or as an absolute
  // path); none (after one error line) when it is missing or not a font.
  static Font* load(const std::string& fontFile);
  // Forgets every loaded font.
  static void unloadAll();
  ~Font() override;

  struct Glyph {
    int width = 0, height = 0;
    // Offset of the bitmap's top-left from the pen position on the baseline (y down).
    int left = 0, top = 0;
    std::vector<uint8_t> coverage;
  };

  // Metrics in pixels for a font size in pixels per em.
  float ascent(float size) const;
  float descent(float size) const;  // negative, below the baseline
  float lineHeight(float size) const;
  float advance(char32_t codepoint, float size) const;
  float kerning(char32_t left, char32_t right, float size) const;
  bool hasGlyph(char32_t codepoint) const;
  // shiftX in [0, 1) places the glyph between pixels for even spacing.
  Glyph rasterize(char32_t codepoint, float size, float shiftX) const;

  const std::string& path() const { return path_; }

 private:
  Font();
  bool init(std::vector<uint8_t> data, const std::string& path);
  float scaleFor(float size) const;

  struct Face;
  std::unique_ptr<Face> face_;
  std::vector<uint8_t> data_;
  std::string path_;
};

}  // namespace reef
