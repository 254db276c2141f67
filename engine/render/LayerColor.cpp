/*
 * Draws one solid rectangle the size of the node. The creation colour goes into the node's own
 * colour and opacity, so draw reads back the displayed values, packs them into one premultiplied
 * vertex colour, moves the four corners to world space on the CPU and queues them as a single
 * untextured quad.
 */
#include "render/LayerColor.h"

#include "render/Renderer.h"
#include "scene/Director.h"

namespace reef {

LayerColor* LayerColor::create(Color4B color) {
  const Size size = Director::instance().getWinSize();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
  auto* layer = new LayerColor();
  return autoreleasedIfInitialized(layer, layer->init() && layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
  // The fill is the layer's own: a dimming panel must not dim or tint the popup on it.
  setCascadeOpacityEnabled(false);
  setCascadeColorEnabled(false);
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  const Size size = getContentSize();
  const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  // Origin, right, up, then the opposite corner: drawQuad's triangles 0 1 2 and 2 1 3 rely on this
  // order.
  const float corners[4][2] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
  QuadVertices quad;
  for (int i = 0; i < 4; ++i) {
    const auto p = transform.transformVector(corners[i][0], corners[i][1], 0, 1);
    quad[i] = {p[0], p[1], p[2], 0, 0, color};
  }
  renderer.drawQuad(quad, nullptr, nullptr, blend_);
}

}  // namespace reef
