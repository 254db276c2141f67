#include "render/TextureCache.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Image.h"

namespace reef {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

std::string TextureCache::keyFor(const std::string& filename) const {
  const std::string fullPath = FileUtils::instance().fullPathForFilename(filename);
  return fullPath.empty() ? filename : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
  if (filename.empty()) {
    REEF_LOG_ERROR("TextureCache: empty file name");
    return nullptr;
  }
  const std::string key = keyFor(filename);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  Image image;
  if (!image.initWithFile(filename)) return nullptr;
  Texture2D* texture = Texture2D::createWithImage(image);
  if (!texture) return nullptr;
  texture->setPath(key);
  textures_.emplace(key, texture);
  return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (texture) textures_[key] = RefPtr<Texture2D>(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
  auto it = textures_.find(keyFor(filename));
  if (it == textures_.end()) it = textures_.find(filename);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->referenceCount() == 1) {
      REEF_LOG_DEBUG("TextureCache: removing unused texture %s", it->first.c_str());
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace reef
