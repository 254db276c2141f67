// The layout space: every layout file is authored for a 640 x 960 portrait
// screen. At launch the design size is chosen with the screen's aspect ratio
// so that it contains the whole 640 x 960 area, stretched along one axis only;
// forms multiply the positions they read from layouts by SUP_SCALE_X and
// SUP_SCALE_Y, and scale full-screen backgrounds and blockers by them.
#pragma once

#include "base/Math.h"

// Design width and height in points (640 x 960 until SupLayoutInit runs).
extern float SUP_DEFAULT_W;
extern float SUP_DEFAULT_H;
// SUP_DEFAULT_W / 640 and SUP_DEFAULT_H / 960; one of them is exactly 1.
extern float SUP_SCALE_X;
extern float SUP_SCALE_Y;

namespace sup {

class SupLayout {
 public:
  // Computes the four globals from the window size in pixels
  // (reef::Director::instance().getFrameSize()).
  static void SupLayoutInit();
  // The same from a given screen size; a size with no area leaves 640 x 960.
  static void SupLayoutInit(reef::Size screenPixels);

  static constexpr float kAuthoredWidth = 640.0f;
  static constexpr float kAuthoredHeight = 960.0f;
};

}  // namespace sup
