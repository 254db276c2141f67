// An event fired by an animation: its data and the values of this firing.
#pragma once

#include <string>

#include "anim/EventData.h"

namespace reef {

struct AnimationEvent {
  const EventData* data = nullptr;
  float time = 0;  // key time in the animation
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;

  const std::string& name() const { return data->name; }
};

}  // namespace reef
