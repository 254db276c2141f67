/*
 * Recording overwrites the last frame's figures and raises a running maximum; taking that maximum
 * zeroes it for the next span.
 */
#include "scene/FrameStats.h"

#include <algorithm>

namespace reef {

FrameStats& FrameStats::instance() {
  static FrameStats stats;
  return stats;
}

void FrameStats::record(const FrameFigures& frame) {
  last_ = frame;
  slowestMs_ = std::max(slowestMs_, frame.cpuMs());
  ++frames_;
}

double FrameStats::takeSlowestCpuMs() {
  const double slowest = slowestMs_;
  slowestMs_ = 0;
  return slowest;
}

}  // namespace reef
