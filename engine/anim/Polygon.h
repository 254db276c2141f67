// A closed polygon with an even-odd point-in-polygon test.
#pragma once

#include <vector>

#include "base/Math.h"

namespace reef {

class Polygon {
 public:
  Polygon() = default;
  explicit Polygon(std::vector<Vec2> vertices) : vertices(std::move(vertices)) {}

  std::vector<Vec2> vertices;

  // Points on an edge may fall either way; fewer than three vertices contain nothing.
  bool containsPoint(Vec2 point) const;
  Rect bounds() const;
};

}  // namespace reef
