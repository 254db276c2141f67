/*
 * Paints the demo's pictures pixel by pixel, using the heroine's body and hair pictures as
 * sources. Make loads both, then draws the face shapes in the body picture's frame and recolours
 * the hair once for each palette entry. Blush and eyeshadow are pure geometry, while lips, clay
 * and hair are found by comparing source colours with known tones. Pixels are premultiplied
 * throughout, and the helpers rely on that. Each result passes through keep, which registers a
 * texture and stores the image for later lookup by name.
 */
#include "BoardDemoPictures.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

using reef::Color3B;
using reef::Image;
using reef::Vec2;

namespace {

// Colours of the heroine's role-0 art (assets/art/palettes.json) and of the demo's own pictures.
constexpr Color3B kSkin{0xff, 0xe1, 0xcf}, kSkinShade{0xf7, 0xbf, 0xa8}, kCheek{0xff, 0x9f, 0xa6};
constexpr Color3B kLip{0xf0, 0x6b, 0x84}, kLipShade{0xd1, 0x4d, 0x6c};
constexpr Color3B kHair{0xff, 0x9f, 0xbd}, kHairShade{0xe8, 0x73, 0x9d}, kHairLight{0xff, 0xd2, 0xe0};
constexpr Color3B kBlush{0xff, 0x86, 0x9c}, kBlushLight{0xff, 0xc4, 0xcf};
constexpr Color3B kShadowBase{0xd6, 0xd6, 0xd6}, kShadowLight{0xff, 0xff, 0xff};
constexpr Color3B kClay{0xb3, 0xea, 0xcf}, kClayShade{0x8f, 0xd4, 0xb3}, kClaySpeck{0x9d, 0xdc, 0xbd};
constexpr Color3B kCucumberRim{0x5f, 0xae, 0x4f}, kCucumber{0xe0, 0xf5, 0xc8},
    kCucumberSeed{0xbb, 0xe0, 0x9c};
constexpr Color3B kOutline{0x3b, 0x2a, 0x4a};

// The face map on the drawing sheet (pixels, y down): docs/assets/art.md.
constexpr Vec2 kCheeks[] = {{188, 228}, {332, 228}};
constexpr Vec2 kEyes[] = {{214, 176}, {306, 176}};
constexpr float kEyeRadiusX = 31, kEyeRadiusY = 36;
const reef::Rect kLipBox{232, 218, 56, 32};
constexpr Vec2 kFaceCentre{260, 186};
constexpr float kFaceRadiusX = 100, kFaceRadiusY = 94;

// How much of pixel (x, y) lies inside an ellipse, with a one-pixel soft rim.
float ellipseCoverage(float x, float y, Vec2 centre, float radiusX, float radiusY) {
  const float dx = (x + 0.5f - centre.x) / radiusX, dy = (y + 0.5f - centre.y) / radiusY;
  // The distance to the rim is scaled by the smaller radius, which is exact for a circle. With
  // radius 10, a pixel centre 9.75 away gives 0.25 + 0.5 = 0.75 coverage, and one 11 away gives 0.
  const float inside = (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(radiusX, radiusY);
  return std::clamp(inside + 0.5f, 0.0f, 1.0f);
}

// Straight colour over what the pixel holds, premultiplied.
void paintOver(Image& image, int x, int y, Color3B color, float alpha) {
  if (alpha <= 0) return;
  const reef::Color4B below = image.pixel(x, y);
  auto channel = [alpha](uint8_t source, uint8_t under) {
    // The source is multiplied by alpha here, so callers pass straight colours. Red 255 at alpha
    // 0.8 over an empty pixel stores 204, and the alpha channel also becomes 204.
    return static_cast<uint8_t>(std::lround(source * alpha + under * (1.0f - alpha)));
  };
  image.setPixel(x, y,
                 {channel(color.r, below.r), channel(color.g, below.g), channel(color.b, below.b),
                  static_cast<uint8_t>(std::lround(255 * alpha + below.a * (1.0f - alpha)))});
}

// The straight colour of a premultiplied pixel is within `tolerance` of the key.
bool near(reef::Color4B pixel, Color3B key, int tolerance) {
  // A fully transparent pixel has no colour to compare, and its zero alpha would be a divisor
  // below.
  if (pixel.a == 0) return false;
  auto straight = [&pixel](uint8_t c) { return c * 255 / pixel.a; };
  // The tolerance covers the sum of three channel differences, so 60 allows 20 in each channel or
  // 60 in one.
  return std::abs(straight(pixel.r) - key.r) + std::abs(straight(pixel.g) - key.g) +
             std::abs(straight(pixel.b) - key.b) <=
         tolerance;
}

// A fixed speckle pattern (no rand(): the picture is the same every run).
bool speck(int x, int y) {
  // Unsigned products wrap around by definition, so large coordinates are fine. About 3 pixels in
  // 97 become specks.
  const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
  return hash % 97 < 3;
}

Color3B scaled(Color3B c, float f) {
  auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b)};
}

Color3B towardsWhite(Color3B c, float f) {
  // Nothing clamps the result, so f has to stay between 0 and 1. A channel of 158 at 0.55 becomes
  // 158 + 53.35, rounded to 211.
  auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::lround(v + (255 - v) * f)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// Blurs the alpha (and colour) by a 3x3 box, so shapes cut out by colour get soft rims.
Image softened(const Image& image) {
  // The average goes into a new image because blurring in place would feed finished pixels into
  // their neighbours.
  Image result(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const reef::Color4B p = image.pixel(x + dx, y + dy);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
      }
      // All four premultiplied channels are averaged alike, which keeps colour and alpha in step.
      // Six opaque white pixels out of nine give 170 in each channel.
      result.setPixel(x, y,
                      {static_cast<uint8_t>(sum[0] / 9), static_cast<uint8_t>(sum[1] / 9),
                       static_cast<uint8_t>(sum[2] / 9), static_cast<uint8_t>(sum[3] / 9)});
    }
  }
  return result;
}

Image blush(int width, int height, Vec2 sheetOrigin) {
  Image image(width, height);
  for (Vec2 cheek : kCheeks) {
    const Vec2 centre = cheek - sheetOrigin;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        paintOver(image, x, y, kBlush, 0.8f * ellipseCoverage(x, y, centre, 30, 19));
        // The highlight is painted second, on top of the blush. With y down, (-11, -7) is up and
        // to the left.
        paintOver(image, x, y, kBlushLight, 0.9f * ellipseCoverage(x, y, centre + Vec2(-11, -7), 7, 4));
      }
    }
  }
  return image;
}

// Crescents above the eyes in greys: the paint's colour tints them.
Image eyeshadow(int width, int height, Vec2 sheetOrigin) {
  Image image(width, height);
  for (Vec2 eye : kEyes) {
    const Vec2 centre = eye - sheetOrigin;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The lid ellipse is 9 pixels wider than the eye on each side, so without this cut the
        // crescent would run down beside the eye.
        if (static_cast<float>(y) > centre.y - 4) continue;
        const float lid = ellipseCoverage(x, y, centre + Vec2(0, -9), kEyeRadiusX + 9, kEyeRadiusY + 6);
        const float eyeItself = ellipseCoverage(x, y, centre, kEyeRadiusX, kEyeRadiusY);
        // Removing the eye from the lid leaves a band about 15 pixels high at the middle: the
        // lid's top is 51 above the eye's centre and the eye's own top is 36 above it.
        const float crescent = lid * (1.0f - eyeItself);
        paintOver(image, x, y, kShadowBase, crescent);
        paintOver(image, x, y, kShadowLight, crescent * ellipseCoverage(x, y, centre + Vec2(-8, -38), 10, 4));
      }
    }
  }
  return image;
}

Image lips(const Image& body, Vec2 sheetOrigin) {
  Image image(body.width(), body.height());
  const reef::Rect box(kLipBox.origin - sheetOrigin, kLipBox.size);
  for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y) {
    for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
      const reef::Color4B pixel = body.pixel(x, y);
      // Both lip tones become the same opaque white, so only the shape is kept and the source's
      // shading is dropped.
      if (near(pixel, kLip, 60) || near(pixel, kLipShade, 60)) image.setPixel(x, y, {255, 255, 255, 255});
    }
  }
  return softened(image);
}

// Mint clay over her face's skin, with cucumber slices over the eyes.
Image clay(const Image& body, Vec2 sheetOrigin) {
  Image image(body.width(), body.height());
  const Vec2 face = kFaceCentre - sheetOrigin;
  for (int y = 0; y < body.height(); ++y) {
    for (int x = 0; x < body.width(); ++x) {
      // Only the face ellipse is searched, so skin tones elsewhere in the body picture get no
      // clay.
      if (ellipseCoverage(x, y, face, kFaceRadiusX, kFaceRadiusY) < 0.5f) continue;
      const reef::Color4B pixel = body.pixel(x, y);
      // Shade is tested before cheek because the two keys differ by only 42 in total, so one pixel
      // can be within 40 of both.
      if (near(pixel, kSkinShade, 40)) {
        image.setPixel(x, y, {kClayShade.r, kClayShade.g, kClayShade.b, 255});
      } else if (near(pixel, kSkin, 40) || near(pixel, kCheek, 40)) {
        const Color3B c = speck(x, y) ? kClaySpeck : kClay;
        image.setPixel(x, y, {c.r, c.g, c.b, 255});
      }
    }
  }
  // Softening comes before the cucumber slices, which already have soft rims and would lose their
  // thin outline and seeds to the blur.
  image = softened(image);
  for (Vec2 eye : kEyes) {
    const Vec2 centre = eye - sheetOrigin + Vec2(0, 2);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Three discs painted largest first leave a 2-pixel outline and a 5-pixel green rim around
        // the pale middle.
        paintOver(image, x, y, kOutline, ellipseCoverage(x, y, centre, 29, 29));
        paintOver(image, x, y, kCucumberRim, ellipseCoverage(x, y, centre, 27, 27));
        paintOver(image, x, y, kCucumber, ellipseCoverage(x, y, centre, 22, 22));
        for (int seed = 0; seed < 6; ++seed) {
          // 1.0472 radians is 60 degrees, so the six seeds are spread evenly on a circle of radius
          // 11.
          const float angle = static_cast<float>(seed) * 1.0472f;
          const Vec2 at = centre + Vec2(std::cos(angle), std::sin(angle)) * 11.0f;
          paintOver(image, x, y, kCucumberSeed, ellipseCoverage(x, y, at, 3, 4.5f));
        }
      }
    }
  }
  return image;
}

// Her hair in another colour: base, shade and light tones follow the original's.
Image hairIn(const Image& hair, Color3B colour) {
  Image image(hair.width(), hair.height());
  const Color3B shade = scaled(colour, 0.8f), light = towardsWhite(colour, 0.55f);
  for (int y = 0; y < hair.height(); ++y) {
    for (int x = 0; x < hair.width(); ++x) {
      const reef::Color4B pixel = hair.pixel(x, y);
      // The base tone is tested last. Base and shade differ by 99 and base and light by 86, both
      // less than their tolerances added together (110), so a pixel in between can match two
      // tones.
      const Color3B* tone = near(pixel, kHairShade, 50)   ? &shade
                            : near(pixel, kHairLight, 50) ? &light
                            : near(pixel, kHair, 60)      ? &colour
                                                          : nullptr;
      if (!tone) continue;
      // Adding 127 rounds to the nearest value: 158 at alpha 200 gives 124, where plain division
      // would give 123. Alpha is copied unchanged, so the hair keeps its soft edges.
      auto premultiply = [&pixel](uint8_t c) { return static_cast<uint8_t>((c * pixel.a + 127) / 255); };
      image.setPixel(x, y, {premultiply(tone->r), premultiply(tone->g), premultiply(tone->b), pixel.a});
    }
  }
  return image;
}

// A round brush, opaque in the middle with a soft rim, premultiplied white.
Image roundBrush(int diameter) {
  Image image(diameter, diameter);
  const float radius = static_cast<float>(diameter) / 2;
  for (int y = 0; y < diameter; ++y) {
    for (int x = 0; x < diameter; ++x) {
      const float inside = radius - std::hypot(x + 0.5f - radius, y + 0.5f - radius);
      // Alpha rises over the outer 4 pixels: 2 pixels inside the rim gives 0.5, stored as 128.
      const auto a = static_cast<uint8_t>(std::lround(std::clamp(inside / 4.0f, 0.0f, 1.0f) * 255));
      image.setPixel(x, y, {a, a, a, a});
    }
  }
  return image;
}

}  // namespace

std::string BoardDemoPictures::HairName(size_t colour) {
  return "boarddemo/hair_" + std::to_string(colour) + ".png";
}

bool BoardDemoPictures::Make(const BoardDemoHeroine& heroine, const std::vector<Color3B>& palette) {
  images_.clear();
  const BoardDemoHeroine::Part* bodyPart = heroine.part("body_up");
  const BoardDemoHeroine::Part* hairPart = heroine.part("hair");
  Image body, hair;
  // The null tests come first because loading the files dereferences both parts.
  if (!bodyPart || !hairPart || !body.initWithFile(bodyPart->image) || !hair.initWithFile(hairPart->image)) {
    REEF_LOG_ERROR("BoardDemo: the heroine's body and hair pictures are needed for the demo pictures");
    return false;
  }
  // Face positions are on the drawing sheet, so this corner is subtracted from them. If the body
  // started at (160, 100), the cheek at (188, 228) would land at (28, 128).
  const Vec2 origin = bodyPart->sheetRect.origin;
  keep(kBlush, blush(body.width(), body.height(), origin));
  keep(kEyeshadow, eyeshadow(body.width(), body.height(), origin));
  keep(kLips, lips(body, origin));
  keep(kClay, clay(body, origin));
  for (size_t i = 0; i < palette.size(); ++i) keep(HairName(i), hairIn(hair, palette[i]));
  keep(kBrush, roundBrush(20));
  return true;
}

void BoardDemoPictures::keep(const std::string& name, Image image) {
  // The texture is made before the image is moved into the list, since afterwards there would be
  // nothing left to read.
  reef::TextureCache::instance().addTexture(name, reef::Texture2D::createWithImage(image));
  images_.emplace_back(name, std::move(image));
}

const Image& BoardDemoPictures::image(const std::string& name) const {
  // Being static, the empty picture outlives the call, so a reference to it stays valid.
  // References to stored pictures last only until the next Make.
  static const Image none;
  for (const auto& [key, image] : images_) {
    if (key == name) return image;
  }
  return none;
}
