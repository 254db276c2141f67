// One finger (or the mouse) on the screen, in design coordinates.
#pragma once

#include "base/Math.h"
#include "base/Ref.h"

namespace reef {

class Touch : public Ref {
 public:
  Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
  // A new touch in this object (the dispatcher reuses touches nothing else holds).
  void restart(int id, Vec2 location) {
    id_ = id;
    start_ = previous_ = location_ = location;
  }
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  void moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 start_, previous_, location_;
};

}  // namespace reef
