// A container whose children can be drawn through a grid effect (a 3D
// ripple over a room when it opens). Without a grid it draws its children
// as any node does; setGrid(nullptr) returns to that.
#pragma once

#include "base/Ref.h"
#include "render/Grid3D.h"
#include "render/Ripple3D.h"
#include "scene/Node.h"

namespace reef {

class NodeGrid : public Node {
 public:
  static NodeGrid* create();

  // None removes the grid (and stops a ripple run by runRipple).
  void setGrid(Grid3D* grid);
  Grid3D* getGrid() const { return grid_.get(); }
  // What the grid covers: the design area unless set.
  Size getGridArea() const;
  void setGridArea(Size area) { gridArea_ = area; }

  // Runs the ripple on this node's own update until it is done; the grid
  // stays (flat) afterwards until removed.
  void runRipple(Ripple3D* ripple);
  void stopRipple();
  Ripple3D* getRipple() const { return ripple_.get(); }

  void update(float dt) override;
  void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  const char* typeName() const override { return "NodeGrid"; }

 protected:
  NodeGrid() = default;

 private:
  RefPtr<Grid3D> grid_;
  RefPtr<Ripple3D> ripple_;
  Size gridArea_;
};

}  // namespace reef
