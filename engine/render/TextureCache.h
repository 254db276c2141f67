// The process-wide cache of textures loaded from files, keyed by full path
// (FileUtils), so a picture named differently through search paths is still
// loaded once. The cache holds one reference to each texture; sprites hold
// the others.
#pragma once

#include <map>
#include <string>

#include "base/Ref.h"
#include "render/Texture2D.h"

namespace reef {

class TextureCache {
 public:
  static TextureCache& instance();

  // The cached texture for the file, loading it on first use; none (after one
  // error line) when the file is missing or cannot be decoded.
  Texture2D* addImage(const std::string& filename);
  // Caches a texture made elsewhere under a key of the caller's choosing.
  void addTexture(const std::string& key, Texture2D* texture);
  Texture2D* getTextureForKey(const std::string& filename) const;

  // Drops every texture that nothing but the cache holds (reference count 1).
  void removeUnusedTextures();
  void removeTexture(Texture2D* texture);
  // Drops everything; call before the GL context goes away.
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  std::string keyFor(const std::string& filename) const;

  std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace reef
