/*
 * Fits a frame into a window and maps window points back through that same rectangle, so picture
 * and pointer agree.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace reef {

PixelRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // The tighter side decides: a 640x960 frame in a 1920x1080 window takes min(3, 1.125), giving
  // 720x1080 at x = 600, y = 0.
  const double scale = std::min(static_cast<double>(windowWidth) / frameWidth,
                                static_cast<double>(windowHeight) / frameHeight);
  PixelRect rect;
  // Capped so that rounding up cannot push the rectangle past the window.
  rect.width = std::min(windowWidth, static_cast<int>(std::lround(frameWidth * scale)));
  rect.height = std::min(windowHeight, static_cast<int>(std::lround(frameHeight * scale)));
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

Vec2 windowPointToFrame(float x, float y, int frameWidth, int frameHeight, int windowWidth,
                        int windowHeight) {
  const PixelRect box = letterboxRect(frameWidth, frameHeight, windowWidth, windowHeight);
  // An empty rectangle would make the divisions below divide by zero.
  if (box.width <= 0 || box.height <= 0) return {0, 0};
  const float up = static_cast<float>(windowHeight) - y;
  const float fx = (x - box.x) * frameWidth / box.width;
  const float fy = (up - box.y) * frameHeight / box.height;
  return {std::clamp(fx, 0.0f, static_cast<float>(frameWidth)),
          std::clamp(fy, 0.0f, static_cast<float>(frameHeight))};
}

}  // namespace reef
