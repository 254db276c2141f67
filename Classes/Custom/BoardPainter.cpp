/*
 * Looks the renderer up afresh on each call; a static flag keeps repeated painting from flooding
 * the log.
 */
#include "Custom/BoardPainter.h"

#include "base/Log.h"
#include "render/Renderer.h"

reef::Renderer* BoardPainter::renderer() {
  reef::Renderer* renderer = reef::Renderer::current();
  static bool reported = false;
  if (!renderer && !reported) {
    reported = true;
    REEF_LOG_ERROR("GraphicsBoard: no renderer to paint with; painting is skipped");
  }
  return renderer;
}
