/*
 * Builds sprites from files, textures or sprite frames and draws each as one textured quad. The
 * factories reduce their source to a texture and a rect on it, which initWithTexture stores;
 * setTextureRect keeps the rect and the node's content size in step. At draw time quadFor turns
 * both into transformed, coloured vertices, which draw queues on the renderer.
 */
#include "render/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/NodeDescription.h"

namespace reef {

namespace {

// The base init() runs first and the given step only if it succeeded, so that step can rely on an
// initialised node.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init&& init) {
  return autoreleasedIfInitialized(sprite, sprite->init() && init(sprite));
}

}  // namespace

Sprite* Sprite::create() {
  return makeSprite(new Sprite(), [](Sprite*) { return true; });
}

Sprite* Sprite::create(const std::string& filename) {
  const Picture picture = TextureCache::instance().addPicture(filename);
  Sprite* sprite = picture ? createWithTexture(picture.texture, picture.rect) : nullptr;
  // Set only now because initWithTexture clears file_.
  if (sprite) sprite->file_ = filename;
  return sprite;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  const Picture picture = TextureCache::instance().addPicture(filename);
  if (!picture) return nullptr;
  // The rect is measured on the picture, which may lie anywhere on its page.
  Sprite* sprite = createWithTexture(picture.texture, Rect(picture.rect.origin + rect.origin, rect.size));
  if (sprite) sprite->file_ = filename;
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) {
    REEF_LOG_ERROR("Sprite: no texture");
    return nullptr;
  }
  return createWithTexture(texture, Rect({0, 0}, texture->contentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  if (!texture) {
    REEF_LOG_ERROR("Sprite: no texture");
    return nullptr;
  }
  return makeSprite(new Sprite(), [&](Sprite* sprite) { return sprite->initWithTexture(texture, rect); });
}

// Only the frame's texture and rect are taken; the sprite keeps no link to the frame itself.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    REEF_LOG_ERROR("Sprite: no sprite frame");
    return nullptr;
  }
  return createWithTexture(frame->getTexture(), frame->getRect());
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
  if (!frame) {
    REEF_LOG_ERROR("Sprite: unknown sprite frame \"%s\"", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  texture_ = RefPtr<Texture2D>(texture);
  file_.clear();
  setTextureRect(rect);
  return true;
}

// No texture is allowed: the rect and content size become empty and draw skips the sprite.
void Sprite::setTexture(Texture2D* texture) {
  texture_ = RefPtr<Texture2D>(texture);
  file_.clear();
  setTextureRect(texture ? Rect({0, 0}, texture->contentSize()) : Rect());
}

bool Sprite::setTexture(const std::string& filename) {
  const Picture picture = TextureCache::instance().addPicture(filename);
  // A failed load returns before anything is changed, so the sprite keeps its old picture.
  if (!picture) return false;
  texture_ = RefPtr<Texture2D>(picture.texture);
  file_ = filename;
  setTextureRect(picture.rect);
  return true;
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Unlike setTexture with no texture, a missing frame leaves the current picture in place.
  if (!frame) return;
  texture_ = RefPtr<Texture2D>(frame->getTexture());
  file_.clear();
  setTextureRect(frame->getRect());
}

// The file name asked for wins over the texture's path, since the texture may be a page that holds
// the picture somewhere inside it. The static empty string gives the returned reference something
// lasting to refer to when there is no texture.
const std::string& Sprite::getFilePath() const {
  static const std::string none;
  if (!file_.empty()) return file_;
  return texture_ ? texture_->path() : none;
}

// Corners span the content size while texture coordinates come from rect_, so the picture
// stretches if the two differ. On a texture 256 pixels wide, a rect from x = 64 to 96 gives left =
// 0.25 and right = 0.375.
QuadVertices Sprite::quadFor(const Mat4& transform) const {
  const Size size = getContentSize();
  const float textureWidth = texture_ ? static_cast<float>(texture_->pixelWidth()) : 1;
  const float textureHeight = texture_ ? static_cast<float>(texture_->pixelHeight()) : 1;
  float left = rect_.minX() / textureWidth, right = rect_.maxX() / textureWidth;
  // Texture row 0 is the picture's top, so the quad's top edge samples t = rect top.
  float top = rect_.minY() / textureHeight, bottom = rect_.maxY() / textureHeight;
  // Flipping swaps texture coordinates only; the corners stay where they are, so the node's size
  // and position are unaffected.
  if (flippedX_) std::swap(left, right);
  if (flippedY_) std::swap(top, bottom);

  const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  // Each row is x, y, s, t, in the order bottom left, bottom right, top left, top right.
  const float corners[4][4] = {{0, 0, left, bottom},
                               {size.width, 0, right, bottom},
                               {0, size.height, left, top},
                               {size.width, size.height, right, top}};
  QuadVertices quad;
  for (int i = 0; i < 4; ++i) {
    const auto p = transform.transformVector(corners[i][0], corners[i][1], 0, 1);
    quad[i] = {p[0], p[1], p[2], corners[i][2], corners[i][3], color};
  }
  return quad;
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  if (!texture_) return;
  // The vertices are already transformed, so consecutive sprites that share texture, program state
  // and blend function can merge into one draw call.
  renderer.drawQuad(quadFor(transform), texture_.get(), programState_.get(), blend_);
}

void Sprite::describe(NodeDescription& description) const {
  description.addText("image", getFilePath());
  description.addBool("flippedX", isFlippedX());
  description.addBool("flippedY", isFlippedY());
}

}  // namespace reef
