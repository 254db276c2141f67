/*
 * Moves the vertices of a grid along z with a sine wave that fades with progress and with distance
 * from a centre. startWithTarget comes first: it fits the node with a grid and rewinds the clock.
 * step then turns elapsed time into progress, update hands that to the node's grid, and apply
 * computes the vertices.
 */
#include "render/Ripple3D.h"

#include <algorithm>
#include <cmath>

#include "render/Grid3D.h"
#include "render/NodeGrid.h"

namespace reef {

Ripple3D* Ripple3D::create(float duration, Size gridSize, Vec2 center, float radius, unsigned waves,
                           float amplitude) {
  auto* ripple = new Ripple3D();
  ripple->duration_ = std::max(duration, 0.0f);
  ripple->gridSize_ = {std::max(1.0f, std::floor(gridSize.width)),
                       std::max(1.0f, std::floor(gridSize.height))};
  ripple->center_ = center;
  ripple->radius_ = radius;
  ripple->waves_ = waves;
  ripple->amplitude_ = amplitude;
  ripple->autorelease();
  return ripple;
}

void Ripple3D::startWithTarget(NodeGrid* target) {
  target_ = target;
  elapsed_ = 0;
  if (!target_) return;
  Grid3D* grid = target_->getGrid();
  const int columns = static_cast<int>(gridSize_.width), rows = static_cast<int>(gridSize_.height);
  if (!grid || grid->columns() != columns || grid->rows() != rows) {
    target_->setGrid(Grid3D::create(columns, rows, target_->getGridArea()));
  }
  update(0);
}

void Ripple3D::step(float dt) {
  elapsed_ = std::min(elapsed_ + std::max(dt, 0.0f), duration_);
  // A zero duration has no fraction to compute, so the first step goes straight to the flat end.
  update(duration_ > 0 ? elapsed_ / duration_ : 1);
}

void Ripple3D::update(float progress) {
  if (!target_ || !target_->getGrid()) return;
  apply(*target_->getGrid(), progress);
}

void Ripple3D::apply(Grid3D& grid, float progress) const {
  progress = std::clamp(progress, 0.0f, 1.0f);
  const float fade = 1 - progress;
  const float phase = progress * 2 * kPi * static_cast<float>(waves_);
  for (int j = 0; j <= grid.rows(); ++j) {
    for (int i = 0; i <= grid.columns(); ++i) {
      // Starting from the original vertex keeps lifts from adding up between calls. With radius
      // 100, amplitude 40, progress 0.5 and distance 50, the lift is at most 40 * 0.5 * 0.25 = 5.
      Vec3 v = grid.getOriginalVertex(i, j);
      const float distance = Vec2(v.x, v.y).distance(center_);
      // A zero radius admits no vertex, so the division below is never by zero.
      if (distance < radius_) {
        // Strongest at the centre, nothing at the rim; rings 1/0.1 units apart.
        const float falloff = (radius_ - distance) / radius_;
        v.z += std::sin(phase + distance * 0.1f) * amplitude_ * fade * falloff * falloff;
      }
      grid.setVertex(i, j, v);
    }
  }
}

}  // namespace reef
