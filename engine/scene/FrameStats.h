// Figures of the frames the platform runner draws, for the automation dump
// and the benchmarks: the last frame's cost and the slowest frame since the
// figures were last taken.
#pragma once

#include <cstdint>

namespace reef {

struct FrameFigures {
  double updateMs = 0;  // scheduler, actions, scene switch
  double visitMs = 0;   // the scene queueing its draws
  double renderMs = 0;  // the renderer's flush to GL
  // The main thread's own CPU clock over the same span: without the time it
  // waits for GL (on llvmpipe, for the rasteriser threads to finish a target).
  double threadCpuMs = 0;
  int drawCalls = 0;
  int quads = 0;  // triangles drawn / 2
  double cpuMs() const { return updateMs + visitMs + renderMs; }
};

class FrameStats {
 public:
  static FrameStats& instance();

  void record(const FrameFigures& frame);
  const FrameFigures& lastFrame() const { return last_; }
  uint64_t framesRecorded() const { return frames_; }
  // The slowest frame's CPU time since the previous call (or since start);
  // starts a new span.
  double takeSlowestCpuMs();
  double slowestCpuMs() const { return slowestMs_; }

 private:
  FrameFigures last_;
  double slowestMs_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace reef
