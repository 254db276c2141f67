// Instantly puts a node at a position.
#pragma once

#include "actions/Action.h"
#include "base/Math.h"

namespace reef {

class Place : public ActionInstant {
 public:
  static Place* create(Vec2 position);
  Place* clone() const override;
  void update(float t) override;

 private:
  Vec2 position_;
};

}  // namespace reef
