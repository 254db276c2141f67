// Math types: points, sizes, rectangles, colours and 4x4 transforms.
//
// World coordinates have their origin at the bottom-left with y up. Rotation
// angles are in degrees, positive clockwise, as the layout files author them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace reef {

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }

// A point or an offset, starting at (0, 0).
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares the floats exactly, with no tolerance, so computed positions that differ by rounding
  // are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Spares the square root when only comparing; compare it with a squared limit.
  float lengthSquared() const { return x * x + y * y; }
  float distance(Vec2 o) const { return (*this - o).length(); }
  float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // (3, 4) has length 5 and gives (0.6, 0.8). A zero vector gives (0, 0) rather than a division by
  // zero.
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
  // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 overshoots to (15, 0).
  static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr bool operator==(const Size&) const = default;
};

// The origin is the corner with the smallest x and y. The max, contains and intersects methods
// assume a width and height that are not negative.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  float minX() const { return origin.x; }
  float minY() const { return origin.y; }
  float maxX() const { return origin.x + size.width; }
  float maxY() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width * 0.5f; }
  float midY() const { return origin.y + size.height * 0.5f; }
  Vec2 center() const { return {midX(), midY()}; }
  // All four edges count as inside, so a point on the border between two adjoining rectangles
  // belongs to both.
  bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Tests for a gap on either axis and negates it. Touching edges count: x ranges 0..10 and 10..15
  // intersect, as 10 < 10 is false.
  bool intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  // The smallest rectangle covering both. An empty Rect is not neutral, because its origin still
  // counts: Rect() joined with {5, 5, 10, 10} gives {0, 0, 15, 15}. Start a running union from the
  // first real rectangle.
  Rect unionWith(const Rect& o) const {
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Bytes from 0 to 255; a default colour is white.
struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
  static const Color3B WHITE, BLACK, RED, GREEN, BLUE;
};

// Defaults to opaque white, with alpha 255 meaning fully opaque.
struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
  constexpr Color4B(Color3B c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
  constexpr bool operator==(const Color4B&) const = default;
};

// Channels run from 0 to 1 when converted from bytes, but the float constructor does not clamp
// what it is given.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color4F() = default;
  constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
  // Dividing by 255 maps 255 to exactly 1, and 128 to about 0.502. Being explicit, the conversion
  // has to be written out.
  explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  constexpr bool operator==(const Color4F&) const = default;
};

// Column-major 4x4 matrix, as OpenGL ES expects it: m[column * 4 + row].
struct Mat4 {
  // Identity by default, listed column by column, so the translation sits in m[12], m[13] and
  // m[14]. The builders depend on this default.
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(float x, float y, float z = 0);
  // The default z of 1 leaves depth unchanged and keeps a flat scale invertible.
  static Mat4 scale(float x, float y, float z = 1);
  // Clockwise rotation about z by `degrees` (the node convention).
  static Mat4 rotationZ(float degrees);
  // nearZ and farZ are distances in front of the viewer, who looks along -z: z = -nearZ maps to -1
  // and z = -farZ to 1.
  static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ);

  Mat4 operator*(const Mat4& o) const;
  bool operator==(const Mat4&) const = default;
  Vec2 transformPoint(Vec2 p) const;
  // x, y, z, w -> the transformed vector, without the perspective divide.
  std::array<float, 4> transformVector(float x, float y, float z, float w) const;
  // Inverse of a general matrix; identity when it is singular.
  Mat4 inverse() const;
};

}  // namespace reef
