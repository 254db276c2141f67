/*
 * Works on the vertex list directly, treating the last vertex as joined to the first, so callers
 * need not repeat the closing point.
 */
#include "anim/Polygon.h"

#include <algorithm>
#include <limits>

namespace reef {

bool Polygon::containsPoint(Vec2 point) const {
  if (vertices.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
    const Vec2 a = vertices[i], b = vertices[j];
    // The first test also rules out horizontal edges, so the division never sees zero. In the
    // square 0..4, point (1, 2) crosses only the edge at x = 4.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

Rect Polygon::bounds() const {
  if (vertices.empty()) return {};
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (Vec2 v : vertices) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace reef
