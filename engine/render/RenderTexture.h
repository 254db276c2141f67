// A render target node: an offscreen RGBA8888 picture that nodes are drawn
// into, shown by its sprite.
//
//   rt->begin(renderer);                         // or beginWithClear
//   node->visit(renderer, Mat4::identity(), 0);  // the node's own transform only
//   rt->end(renderer);
//
// Between begin and end, world (0, 0)-(width, height) covers the target.
// Outside a frame, end() draws at once; inside a frame the drawing happens in
// queue order. Targets nest: begin/end of another target inside works.
//
// The texture is upside down (GL's row order). The sprite that shows it is
// flipped vertically already, anchored at its centre at the node's origin;
// any other sprite made from the texture must be flipped once by its owner.
#pragma once

#include <string>

#include "base/Ref.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/Sprite.h"
#include "scene/Node.h"

namespace reef {

class Renderer;

enum class PixelFormat { RGBA8888 };

class RenderTexture : public Node {
 public:
  // Autoreleased and cleared to transparent black; none (after one error
  // line) for a size that is not positive or too big for the device.
  static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

  void begin(Renderer& renderer);
  void beginWithClear(Renderer& renderer, const Color4F& color);
  void end(Renderer& renderer);
  // Clears the whole target to a straight colour, in queue order.
  void clear(Renderer& renderer, const Color4F& color);

  Sprite* getSprite() const { return sprite_.get(); }
  Texture2D* getTexture() const { return target_->texture(); }
  RenderTarget* getTarget() const { return target_.get(); }
  int pixelWidth() const { return target_->width(); }
  int pixelHeight() const { return target_->height(); }

  // The picture with the top row first when flipVertically (the default),
  // as GL stores it otherwise. Draws anything still queued first.
  Image newImage(Renderer& renderer, bool flipVertically = true);
  // PNG or JPEG by the extension; a relative path is taken inside the
  // writable folder. False (after one error line) on failure.
  bool saveToFile(Renderer& renderer, const std::string& path);

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "RenderTexture"; }

 protected:
  RenderTexture() = default;

 private:
  bool initWithSize(int width, int height);

  RefPtr<RenderTarget> target_;
  RefPtr<Sprite> sprite_;
  bool begun_ = false;
};

}  // namespace reef
