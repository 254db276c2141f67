// The 3D ripple grid effect: rings of waves spreading from a centre, lifting
// the grid towards the viewer within `radius`. The waves fade out over the
// duration, so the picture is flat again when the effect is done.
//
// Drive it like an action: startWithTarget(grid node), then either step(dt)
// every frame or update(progress) with progress in [0, 1] (the actions module
// wraps it that way); NodeGrid::runRipple does the stepping itself.
#pragma once

#include "base/Math.h"
#include "base/Ref.h"

namespace reef {

class Grid3D;
class NodeGrid;

class Ripple3D : public Ref {
 public:
  // Autoreleased. gridSize is in cells (for example 50 x 50); centre and
  // radius in world units; waves is the number of oscillations over the
  // duration; amplitude the largest lift in world units.
  static Ripple3D* create(float duration, Size gridSize, Vec2 center, float radius, unsigned waves,
                          float amplitude);

  float getDuration() const { return duration_; }
  Size getGridSize() const { return gridSize_; }
  Vec2 getCenter() const { return center_; }
  float getRadius() const { return radius_; }
  unsigned getWaves() const { return waves_; }
  float getAmplitude() const { return amplitude_; }
  float getElapsed() const { return elapsed_; }
  bool isDone() const { return elapsed_ >= duration_; }

  // Gives the node a grid of this effect's size (unless it has a matching
  // one) and starts from the beginning.
  void startWithTarget(NodeGrid* target);
  // Advances by dt seconds.
  void step(float dt);
  // Shapes the target's grid for progress in [0, 1].
  void update(float progress);
  // Shapes any grid; progress in [0, 1].
  void apply(Grid3D& grid, float progress) const;

 private:
  float duration_ = 0;
  Size gridSize_;
  Vec2 center_;
  float radius_ = 0;
  unsigned waves_ = 0;
  float amplitude_ = 0;
  float elapsed_ = 0;
  NodeGrid* target_ = nullptr;
};

}  // namespace reef
