/*
 * Makes frames, each a texture reference plus a pixel rectangle, either from a texture or from a
 * picture name resolved by the texture cache.
 */
#include "render/SpriteFrame.h"

#include "base/Log.h"
#include "render/TextureCache.h"

namespace reef {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) {
    REEF_LOG_ERROR("SpriteFrame: no texture");
    return nullptr;
  }
  auto* frame = new SpriteFrame();
  frame->texture_ = RefPtr<Texture2D>(texture);
  frame->rect_ = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect({0, 0}, texture->contentSize());
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
  const Picture picture = TextureCache::instance().addPicture(filename);
  if (!picture) return nullptr;
  const bool whole = rect.size.width <= 0 || rect.size.height <= 0;
  // An empty rect is resolved here, because createWithTexture would take it as the entire page. A
  // picture at (100, 40) with a rect origin of (8, 4) gives (108, 44).
  return createWithTexture(picture.texture,
                           whole ? picture.rect : Rect(picture.rect.origin + rect.origin, rect.size));
}

}  // namespace reef
