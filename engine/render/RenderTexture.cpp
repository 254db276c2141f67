/*
 * Pairs an offscreen target with a sprite that shows its texture. begin and end push and pop the
 * target on the renderer, so what is drawn between them lands in the texture; begun_ rejects
 * unbalanced calls. Reading and saving go through the renderer, which flushes its queue first.
 */
#include "render/RenderTexture.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Renderer.h"

namespace reef {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat) {
  auto* texture = new RenderTexture();
  return autoreleasedIfInitialized(texture, texture->init() && texture->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
  target_ = RefPtr<RenderTarget>(RenderTarget::create(width, height));
  if (!target_) return false;
  sprite_ = RefPtr<Sprite>(Sprite::createWithTexture(target_->texture()));
  if (!sprite_) return false;
  sprite_->setFlippedY(true);
  return true;
}

void RenderTexture::begin(Renderer& renderer) {
  if (begun_) {
    REEF_LOG_ERROR("RenderTexture: begin while already begun");
    return;
  }
  begun_ = true;
  renderer.pushTarget(target_.get());
}

void RenderTexture::beginWithClear(Renderer& renderer, const Color4F& color) {
  begin(renderer);
  renderer.clearTarget(color);
}

void RenderTexture::end(Renderer& renderer) {
  if (!begun_) {
    REEF_LOG_ERROR("RenderTexture: end without begin");
    return;
  }
  begun_ = false;
  renderer.popTarget();
}

void RenderTexture::clear(Renderer& renderer, const Color4F& color) {
  // Inside begin and end the clear joins the open target's queue. Otherwise the target is opened
  // just for the clear, and outside a frame that runs at once.
  if (begun_) {
    renderer.clearTarget(color);
    return;
  }
  beginWithClear(renderer, color);
  end(renderer);
}

Image RenderTexture::newImage(Renderer& renderer, bool flipVertically) {
  return renderer.readPixels(*target_, flipVertically);
}

bool RenderTexture::saveToFile(Renderer& renderer, const std::string& path) {
  if (path.empty()) {
    REEF_LOG_ERROR("RenderTexture: empty file name");
    return false;
  }
  const std::string fullPath =
      FileUtils::isAbsolutePath(path) ? path : FileUtils::instance().writablePath() + path;
  return newImage(renderer).saveToFile(fullPath);
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  // The sprite is held by this node without being added as a child, so the displayed opacity and
  // colour are handed over by hand before it is visited.
  sprite_->updateDisplayedOpacity(getDisplayedOpacity());
  sprite_->updateDisplayedColor(getDisplayedColor());
  sprite_->visit(renderer, transform, flags);
}

}  // namespace reef
