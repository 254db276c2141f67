/*
 * What is drawn between beforeDraw() and afterDraw() lands in an offscreen target, whose texture
 * is then stretched over a mesh. The flat positions in original_ supply the texture coordinates
 * and current_ the places to draw at, so a moved vertex drags its piece of the picture along. The
 * two calls must come in pairs, because one pushes the render target and the other pops it.
 */
#include "render/Grid3D.h"

#include <cmath>

#include "base/Log.h"
#include "render/Renderer.h"

namespace reef {

namespace {

// The eye distance is derived from this angle, so a flat mesh looks the same at any value; a wider
// angle brings the eye closer and strengthens the perspective.
constexpr float kFieldOfViewDegrees = 60;

}  // namespace

Grid3D* Grid3D::create(int columns, int rows, Size area) {
  auto* grid = new Grid3D();
  return autoreleasedIfInitialized(grid, grid->init(columns, rows, area));
}

bool Grid3D::init(int columns, int rows, Size area) {
  // Vertices are indexed with 16 bits: 255 x 255 cells need 65536 vertices and are refused, 254 x
  // 255 need 65280 and pass.
  if (columns <= 0 || rows <= 0 || area.width <= 0 || area.height <= 0 ||
      static_cast<size_t>(columns + 1) * (rows + 1) > 65535) {
    REEF_LOG_ERROR("Grid3D: invalid grid %dx%d over %gx%g", columns, rows, area.width, area.height);
    return false;
  }
  columns_ = columns;
  rows_ = rows;
  area_ = area;
  original_.resize(static_cast<size_t>(columns + 1) * (rows + 1));
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      original_[index(i, j)] = {area.width * i / columns, area.height * j / rows, 0};
    }
  }
  current_ = original_;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const auto a = static_cast<uint16_t>(index(i, j)), b = static_cast<uint16_t>(index(i + 1, j));
      const auto c = static_cast<uint16_t>(index(i, j + 1)), d = static_cast<uint16_t>(index(i + 1, j + 1));
      // Two triangles per cell sharing the edge b-c, both counter-clockwise while the mesh is
      // flat. Moving vertices leaves the indices valid, so they are built once.
      indices_.insert(indices_.end(), {a, b, c, c, b, d});
    }
  }
  return true;
}

Vec3 Grid3D::getVertex(int i, int j) const {
  // columns_ and rows_ themselves are valid, as there is one more vertex than cells each way.
  if (i < 0 || j < 0 || i > columns_ || j > rows_) return {};
  return current_[index(i, j)];
}

Vec3 Grid3D::getOriginalVertex(int i, int j) const {
  if (i < 0 || j < 0 || i > columns_ || j > rows_) return {};
  return original_[index(i, j)];
}

void Grid3D::setVertex(int i, int j, Vec3 position) {
  if (i < 0 || j < 0 || i > columns_ || j > rows_) return;
  current_[index(i, j)] = position;
}

void Grid3D::reset() { current_ = original_; }

Mat4 Grid3D::cameraProjection() const {
  // A camera whose view of the z = 0 plane matches the flat orthographic view
  // of the area exactly.
  const float eyeZ = area_.height * 0.5f / std::tan(degreesToRadians(kFieldOfViewDegrees * 0.5f));
  const float cx = area_.width * 0.5f, cy = area_.height * 0.5f;
  // For an area 600 high the eye is at about 520 and the near plane 52 in front of it, so a vertex
  // raised above z = 468 or so is clipped.
  return Mat4::perspective(kFieldOfViewDegrees, area_.width / area_.height, eyeZ * 0.1f, eyeZ * 4) *
         Mat4::lookAt(cx, cy, eyeZ, cx, cy, 0);
}

void Grid3D::beforeDraw(Renderer& renderer) {
  // The target matches the pixels of what the grid ends up on, so the grid
  // adds no blur when it is flat.
  const int width = std::max(1, renderer.targetPixelWidth());
  const int height = std::max(1, renderer.targetPixelHeight());
  if (!target_ || target_->width() != width || target_->height() != height) {
    target_ = RefPtr<RenderTarget>(RenderTarget::create(width, height));
  }
  // Nothing has been pushed, so the children draw straight to the current target; afterDraw()
  // tests the same pointer and skips its pop.
  if (!target_) return;
  const Mat4 projection = Mat4::orthographic(0, area_.width, 0, area_.height, -1024, 1024);
  renderer.pushTarget(target_.get(), &projection);
  // Cleared to transparent, or the previous frame would show through where the children draw
  // nothing.
  renderer.clearTarget({0, 0, 0, 0});
}

void Grid3D::afterDraw(Renderer& renderer) {
  if (!target_) return;
  // Popped before the mesh is drawn, since a target cannot be sampled while it is being drawn
  // into.
  renderer.popTarget();
  vertices_.resize(current_.size());
  const Color4B white{255, 255, 255, 255};
  for (size_t k = 0; k < current_.size(); ++k) {
    // The target's texture has the bottom row at t = 0, like world y.
    vertices_[k] = {current_[k].x,
                    current_[k].y,
                    current_[k].z,
                    original_[k].x / area_.width,
                    original_[k].y / area_.height,
                    white};
  }
  renderer.pushProjection(cameraProjection());
  renderer.drawTriangles(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
                         target_->texture(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  renderer.popProjection();
}

}  // namespace reef
