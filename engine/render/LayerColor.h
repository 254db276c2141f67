// A layer filled with one colour: full-screen backgrounds, camera flashes,
// dimming panels. Its colour and opacity are the node's (so fades and tints
// act on it); the blend function is its own.
#pragma once

#include "render/BlendFunc.h"
#include "scene/Layer.h"

namespace reef {

class LayerColor : public Layer {
 public:
  // Covers the design area.
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);

  bool initWithColor(Color4B color, float width, float height);
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "LayerColor"; }

 protected:
  LayerColor() = default;

 private:
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace reef
