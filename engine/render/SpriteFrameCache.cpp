/*
 * Keeps frames by name, filled by callers or, for pictures of the picture map, on first lookup.
 * Both ways of making a frame end in addSpriteFrame, which stores the counted reference. Returned
 * pointers are borrowed, so a caller that keeps one must retain it.
 */
#include "render/SpriteFrameCache.h"

#include "base/Log.h"
#include "render/TextureCache.h"

namespace reef {

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) {
    REEF_LOG_ERROR("SpriteFrameCache: cannot add frame \"%s\"", name.c_str());
    return;
  }
  // A name already in use is rebound: the cache drops the old frame, which lives on only if
  // something else holds it.
  frames_[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::addSpriteFrameFromRegion(const std::string& name, Texture2D* atlas,
                                                        const Rect& rect) {
  if (atlas && (rect.minX() < 0 || rect.minY() < 0 || rect.maxX() > atlas->pixelWidth() ||
                rect.maxY() > atlas->pixelHeight())) {
    REEF_LOG_ERROR("SpriteFrameCache: region of \"%s\" lies outside its %dx%d atlas", name.c_str(),
                   atlas->pixelWidth(), atlas->pixelHeight());
    return nullptr;
  }
  // A null atlas skips the bounds check and is reported by createWithTexture.
  SpriteFrame* frame = SpriteFrame::createWithTexture(atlas, rect);
  if (frame) addSpriteFrame(frame, name);
  return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
  // A picture of the picture map is a frame by its name too.
  if (!TextureCache::instance().isPictureMapped(name)) return nullptr;
  SpriteFrame* frame = SpriteFrame::create(name);
  if (frame) addSpriteFrame(frame, name);
  return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Each frame also holds its texture, so run this before TextureCache::removeUnusedTextures to let
// those textures go too.
void SpriteFrameCache::removeUnusedSpriteFrames() {
  std::erase_if(frames_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeAllSpriteFrames() { frames_.clear(); }

}  // namespace reef
