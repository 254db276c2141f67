/*
 * Maps played time to animation time: with duration 2, track time 5 gives 1 when looped, else 2.
 */
#include "anim/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace reef {

float TrackEntry::animationTime() const {
  const double duration = animation_->duration();
  if (duration <= 0 || trackTime_ <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(trackTime_, duration));
  return static_cast<float>(std::min(trackTime_, duration));
}

}  // namespace reef
