// Where a game frame of fixed size sits in a window of any size: scaled to
// fit, centred, never stretched (the bars take the rest), and how a point of
// the window maps back onto the frame.
#pragma once

#include "base/Math.h"

namespace reef {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the frame's aspect inside the window, centred
// (pixels, origin bottom-left).
PixelRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// A window point (origin top-left, as mice report) in frame pixels (origin
// bottom-left); points on the bars are clamped to the frame's edge, so a drag
// that leaves the picture keeps going along its border.
Vec2 windowPointToFrame(float x, float y, int frameWidth, int frameHeight, int windowWidth, int windowHeight);

}  // namespace reef
