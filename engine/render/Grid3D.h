// A grid that distorts what a NodeGrid draws: the children are drawn into an
// offscreen target the size of the screen, which is then shown on a mesh of
// (columns + 1) x (rows + 1) vertices through a perspective camera. Effects
// move the mesh vertices (z towards the viewer enlarges); a flat mesh shows
// the children exactly as they would be drawn without the grid.
#pragma once

#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/RenderTarget.h"
#include "render/Vertex.h"

namespace reef {

class Renderer;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

class Grid3D : public Ref {
 public:
  // Autoreleased; covers the design area `area` (world units) with
  // columns x rows cells. None for a grid without cells.
  static Grid3D* create(int columns, int rows, Size area);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  Size area() const { return area_; }
  // Vertex (i, j): column i in 0..columns, row j in 0..rows, from the bottom-left.
  Vec3 getVertex(int i, int j) const;
  Vec3 getOriginalVertex(int i, int j) const;
  void setVertex(int i, int j, Vec3 position);
  // Back to the flat mesh.
  void reset();

  // Redirect the children's drawing into the grid's target...
  void beforeDraw(Renderer& renderer);
  // ...and draw the target through the mesh.
  void afterDraw(Renderer& renderer);

 private:
  bool init(int columns, int rows, Size area);
  size_t index(int i, int j) const { return static_cast<size_t>(j) * (columns_ + 1) + i; }
  Mat4 cameraProjection() const;

  int columns_ = 0, rows_ = 0;
  Size area_;
  std::vector<Vec3> original_;
  std::vector<Vec3> current_;
  std::vector<uint16_t> indices_;
  std::vector<Vertex> vertices_;
  RefPtr<RenderTarget> target_;
};

}  // namespace reef
