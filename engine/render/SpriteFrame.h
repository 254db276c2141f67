// A named region of a texture: a whole picture or one region of an atlas.
// Rectangles are in texture pixels with the origin at the top-left, as image
// editors and atlas files measure them.
#pragma once

#include <string>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/Texture2D.h"

namespace reef {

class SpriteFrame : public Ref {
 public:
  // Autoreleased; none when there is no texture. An empty rect means the
  // whole texture.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect = {});
  // The picture through the texture cache (on its atlas page when mapped);
  // the rect is measured on the picture, empty meaning all of it.
  static SpriteFrame* create(const std::string& filename, const Rect& rect = {});

  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  Size getOriginalSize() const { return rect_.size; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
};

}  // namespace reef
