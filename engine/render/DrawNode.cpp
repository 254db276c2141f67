/*
 * Each shape becomes an indexed triangle list in node space, appended to two arrays that grow
 * until clear(), and draw() submits them all in one call. Convex shapes are filled as fans by
 * addConvex; drawSolidPoly tries ear clipping first and falls back to a fan. Both routes end in
 * addTriangles, which premultiplies the colour and rebases the indices. draw() transforms on the
 * CPU into a separate array, so the stored shapes can be drawn again with another transform or
 * opacity.
 */
#include "render/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/Renderer.h"

namespace reef {

namespace {

// Enough segments that the rim looks round at the circle's size.
unsigned segmentsFor(float radius) {
  // Radius 10 gives 7.5, raised to 16; radius 100 gives 75; from about 171 up the count stays at
  // 128.
  return static_cast<unsigned>(std::clamp(radius * 0.75f, 16.0f, 128.0f));
}

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn (y up), zero
// when the points are collinear. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. The border counts as inside, so a vertex touching a candidate
// ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon; empty when the outline is degenerate.
std::vector<uint16_t> triangulate(const std::vector<Vec2>& points) {
  const size_t n = points.size();
  std::vector<uint16_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
  float area = 0;
  // Shoelace sum, twice the signed area. A clockwise outline sums below zero and is reversed,
  // because the ear tests below take a positive cross product as a convex corner.
  for (size_t i = 0; i < n; ++i) area += cross({0, 0}, points[i], points[(i + 1) % n]);
  if (area < 0) std::reverse(order.begin(), order.end());

  std::vector<uint16_t> indices;
  size_t guard = 0;
  // Every pass clips one ear or returns, so n - 3 passes are enough. Three points skip the loop
  // and are emitted as they are.
  while (order.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < order.size(); ++i) {
      const uint16_t ia = order[(i + order.size() - 1) % order.size()], ib = order[i],
                     ic = order[(i + 1) % order.size()];
      const Vec2 a = points[ia], b = points[ib], c = points[ic];
      // A reflex or collinear corner is no ear.
      if (cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (uint16_t other : order) {
        if (other != ia && other != ib && other != ic && insideTriangle(points[other], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      indices.insert(indices.end(), {ia, ib, ic});
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // No corner could be clipped, as with some self-crossing outlines. The ears found so far are
    // discarded: the empty list is what tells drawSolidPoly to fall back to a fan.
    if (!clipped) return {};
  }
  if (order.size() == 3) indices.insert(indices.end(), {order[0], order[1], order[2]});
  return indices;
}

}  // namespace

DrawNode* DrawNode::create() {
  auto* node = new DrawNode();
  return autoreleasedIfInitialized(node, node->init());
}

void DrawNode::addTriangles(const std::vector<Vec2>& points, const std::vector<uint16_t>& indices,
                            const Color4F& color) {
  // Indices are 16 bits wide, so the limit applies to the whole node, not to one shape. Testing
  // before anything is appended keeps a dropped shape from leaving vertices behind.
  if (vertices_.size() + points.size() > 65535) {
    REEF_LOG_ERROR("DrawNode: too many vertices; shape dropped");
    return;
  }
  const Color4B premultiplied = premultipliedColor(color);
  // Must be read before the vertices are appended. The incoming indices count from the shape's own
  // first point: for a second rectangle base is 4, and its index 2 is stored as 6.
  const auto base = static_cast<uint16_t>(vertices_.size());
  for (Vec2 p : points) vertices_.push_back({p.x, p.y, 0, 0, 0, premultiplied});
  for (uint16_t index : indices) indices_.push_back(static_cast<uint16_t>(base + index));
}

void DrawNode::addConvex(const std::vector<Vec2>& outline, const Color4F& color) {
  if (outline.size() < 3) return;
  std::vector<uint16_t> indices;
  // Four points give triangles 0,1,2 and 0,2,3.
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    indices.insert(indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
  }
  addTriangles(outline, indices, color);
}

void DrawNode::drawDot(Vec2 center, float radius, const Color4F& color) {
  drawSolidCircle(center, radius, segmentsFor(radius), color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, unsigned segments, const Color4F& color) {
  if (radius <= 0) return;
  segments = std::max(segments, 3u);
  std::vector<Vec2> outline;
  outline.reserve(segments);
  // Stops short of the full turn, where the point would repeat the first one.
  for (unsigned i = 0; i < segments; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  addConvex(outline, color);
}

void DrawNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& color) {
  if (!points || count < 3) return;
  std::vector<Vec2> outline(points, points + count);
  std::vector<uint16_t> indices = triangulate(outline);
  if (indices.empty()) {
    REEF_LOG_ERROR("DrawNode: polygon of %zu points is not simple; drawn as a fan", count);
    addConvex(outline, color);
    return;
  }
  addTriangles(outline, indices, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color) {
  if (radius <= 0) return;
  const Vec2 direction = (to - from).normalized();
  // Without a length there is no direction to turn the end caps to.
  if (direction == Vec2()) {
    drawDot(from, radius, color);
    return;
  }
  // A capsule: half circles at both ends joined into one convex outline.
  const float base = std::atan2(direction.y, direction.x);
  const unsigned half = std::max(4u, segmentsFor(radius) / 2);
  std::vector<Vec2> outline;
  // This cap sweeps from 90 degrees before the direction to 90 degrees after it around `to`; the
  // next one carries on around `from`. Both include their end points, and the straight sides are
  // the edges between the caps. Radius 10 gives half = 8, so 18 points.
  for (unsigned i = 0; i <= half; ++i) {
    const float angle = base - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(half);
    outline.push_back({to.x + radius * std::cos(angle), to.y + radius * std::sin(angle)});
  }
  for (unsigned i = 0; i <= half; ++i) {
    const float angle = base + kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(half);
    outline.push_back({from.x + radius * std::cos(angle), from.y + radius * std::sin(angle)});
  }
  addConvex(outline, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& color) {
  const Vec2 direction = (to - from).normalized();
  if (direction == Vec2()) return;
  // A perpendicular of half the line width, so the line spreads equally to both sides of its axis.
  const Vec2 side = Vec2(-direction.y, direction.x) * (lineWidth_ * 0.5f);
  addConvex({from - side, to - side, to + side, from + side}, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, const Color4F& color) {
  // Sorting lets the caller pass any two opposite corners; the bands then grow inwards from the
  // outer edge.
  const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
  const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
  const float w = lineWidth_;
  // Four bands that meet without overlapping at the corners.
  drawSolidRect({x0, y0}, {x1, y0 + w}, color);
  drawSolidRect({x0, y1 - w}, {x1, y1}, color);
  // The side bands leave out the rows of the top and bottom bands. For a 10 x 6 rectangle and
  // width 1 those cover y 0..1 and 5..6, and the sides cover 1..5.
  drawSolidRect({x0, y0 + w}, {x0 + w, y1 - w}, color);
  drawSolidRect({x1 - w, y0 + w}, {x1, y1 - w}, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color) {
  addConvex({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color);
}

void DrawNode::clear() {
  vertices_.clear();
  indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  if (indices_.empty()) return;
  const uint8_t opacity = getDisplayedOpacity();
  transformed_.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const Vertex& local = vertices_[i];
    const auto p = transform.transformVector(local.x, local.y, 0, 1);
    Color4B c = local.color;
    if (opacity != 255) {
      // All four channels are scaled because the colour is premultiplied; fading alpha alone would
      // leave the colour too bright for its coverage. Adding 127 rounds to nearest: 128 at opacity
      // 128 gives 16511 / 255 = 64.
      auto scale = [opacity](uint8_t v) { return static_cast<uint8_t>((v * opacity + 127) / 255); };
      c = {scale(c.r), scale(c.g), scale(c.b), scale(c.a)};
    }
    transformed_[i] = {p[0], p[1], p[2], 0, 0, c};
  }
  renderer.drawTriangles(transformed_.data(), transformed_.size(), indices_.data(), indices_.size(), nullptr,
                         nullptr, blend_);
}

}  // namespace reef
