// Moves a node by an offset. Moves stack: position changes made by others
// while it runs (another MoveBy, a drag) are kept and added to.
#pragma once

#include "actions/Action.h"
#include "base/Math.h"

namespace reef {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 delta_, start_, previous_;
};

}  // namespace reef
