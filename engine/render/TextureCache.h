// The process-wide cache of textures loaded from files, keyed by full path
// (FileUtils), so a picture named differently through search paths is still
// loaded once. The cache holds one reference to each texture; sprites hold
// the others.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/ImageDecodeQueue.h"
#include "render/Texture2D.h"

namespace reef {

class TextureCache {
 public:
  static TextureCache& instance();

  // The cached texture for the file, loading it on first use; none (after one
  // error line) when the file is missing or cannot be decoded.
  Texture2D* addImage(const std::string& filename);
  // Decodes the files on a worker thread; uploadDecoded() turns them into
  // cached textures a few at a time. Files already cached or missing are
  // skipped; addImage of a file still decoding waits for it.
  void preloadAsync(const std::vector<std::string>& filenames);
  // Uploads decoded pictures until `budgetMs` has passed (at least one);
  // the platform runner calls it once a frame.
  void uploadDecoded(double budgetMs);
  size_t preloadsPending() const { return preloading_.size(); }
  // The pictures (".png", ".jpg") that a text file names (a layout, an atlas,
  // a particle file), as names FileUtils finds: as written, or beside the
  // file. Quiet: a missing or unreadable file names none, and its own loader
  // reports it later.
  static std::vector<std::string> picturesNamedIn(const std::string& filename);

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
  Texture2D* insert(const std::string& key, const Image& image);

  std::map<std::string, RefPtr<Texture2D>> textures_;
  std::set<std::string> preloading_;  // full paths handed to the decoder
  ImageDecodeQueue decoder_;
};

}  // namespace reef
