// Moves a node to a position; it ends exactly there.
#pragma once

#include "actions/Action.h"
#include "base/Math.h"

namespace reef {

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, Vec2 position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 start_, end_;
};

}  // namespace reef
