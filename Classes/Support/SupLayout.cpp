/*
 * Fits the design size to the screen's aspect ratio and publishes it in four globals. The scales
 * are derived last, from whichever size was chosen.
 */
#include "Support/SupLayout.h"

#include "base/Log.h"
#include "scene/Director.h"

float SUP_DEFAULT_W = sup::SupLayout::kAuthoredWidth;
float SUP_DEFAULT_H = sup::SupLayout::kAuthoredHeight;
float SUP_SCALE_X = 1.0f;
float SUP_SCALE_Y = 1.0f;

namespace sup {

void SupLayout::SupLayoutInit() { SupLayoutInit(reef::Director::instance().getFrameSize()); }

void SupLayout::SupLayoutInit(reef::Size screenPixels) {
  const float w = screenPixels.width;
  const float h = screenPixels.height;
  // The negated comparisons also catch NaN.
  if (!(w > 0.0f) || !(h > 0.0f)) {
    REEF_LOG_ERROR("SupLayoutInit: screen size %g x %g has no area; keeping 640 x 960", w, h);
    SUP_DEFAULT_W = kAuthoredWidth;
    SUP_DEFAULT_H = kAuthoredHeight;
  } else if (w / h > 0.6666667f) {
    // Relatively wider than 2 : 3: keep the height, widen the design.
    SUP_DEFAULT_H = kAuthoredHeight;
    // 1024 x 768 gives 1280 x 960, so the scales are 2 and 1.
    SUP_DEFAULT_W = w / h * kAuthoredHeight;
  } else {
    SUP_DEFAULT_W = kAuthoredWidth;
    // 500 x 1000 gives 640 x 1280, so the vertical scale is 1.333.
    SUP_DEFAULT_H = h / w * kAuthoredWidth;
  }
  SUP_SCALE_X = SUP_DEFAULT_W / kAuthoredWidth;
  SUP_SCALE_Y = SUP_DEFAULT_H / kAuthoredHeight;
}

}  // namespace sup
