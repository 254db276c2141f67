// A node that draws filled geometry it keeps in its own space: dots, solid
// circles and polygons, segments, lines and rectangles. Every shape is
// tessellated without overlapping triangles, so a translucent colour or a
// multiplying blend function touches each pixel once.
//
// Colours are straight Color4F (stored premultiplied). The whole node draws
// with its own blend function; the node's opacity scales every shape.
#pragma once

#include <cstdint>
#include <vector>

#include "render/BlendFunc.h"
#include "render/Vertex.h"
#include "scene/Node.h"

namespace reef {

class DrawNode : public Node {
 public:
  static DrawNode* create();

  void drawDot(Vec2 center, float radius, const Color4F& color);
  void drawSolidCircle(Vec2 center, float radius, unsigned segments, const Color4F& color);
  // A simple polygon (convex or not) with its vertices in order.
  void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color);
  void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    drawSolidPoly(points.data(), points.size(), color);
  }
  // A thick segment with round ends, `radius` wide on each side.
  void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color);
  // A segment of the current line width with square ends.
  void drawLine(Vec2 from, Vec2 to, const Color4F& color);
  void drawRect(Vec2 origin, Vec2 destination, const Color4F& color);
  void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
  void clear();

  void setLineWidth(float width) { lineWidth_ = width; }
  float getLineWidth() const { return lineWidth_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  size_t vertexCount() const { return vertices_.size(); }

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "DrawNode"; }

 protected:
  DrawNode() = default;

 private:
  // A convex outline, filled as a fan from its first point.
  void addConvex(const std::vector<Vec2>& outline, const Color4F& color);
  void addTriangles(const std::vector<Vec2>& points, const std::vector<uint16_t>& indices,
                    const Color4F& color);

  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<Vertex> transformed_;
  float lineWidth_ = 1;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace reef
