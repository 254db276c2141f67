// The process-wide cache of textures loaded from files, keyed by full path
// (FileUtils), so a picture named differently through search paths is still
// loaded once. The cache holds one reference to each texture; sprites hold
// the others.
//
// Pictures and atlas pages: with a picture map loaded (loadPictureMap, an
// atlas file whose region names are picture names), addPicture gives a
// mapped picture as its rectangle on the page texture, so pictures of one
// page batch; anything else, or a picture whose page cannot be loaded, comes
// from its own file. addImage always gives a file's own texture, for code
// that needs the whole texture (painting boards, shaders' extra samplers).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/ImageDecodeQueue.h"
#include "render/Texture2D.h"

namespace reef {

class Atlas;

// A picture as drawn: a texture and the picture's rectangle on it, in texture
// pixels from the top-left (the whole texture for a picture of its own).
struct Picture {
  Texture2D* texture = nullptr;
  Rect rect;
  explicit operator bool() const { return texture != nullptr; }
};

class TextureCache {
 public:
  static TextureCache& instance();
  TextureCache();
  ~TextureCache();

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
  // Preloads the decoder has still to decode (the rest wait for their upload).
  size_t preloadsUndecoded() const { return decoder_.undecoded(); }
  // Pictures the main thread decoded itself since start (a file that no
  // preload asked for, or whose turn on the decoder had not come), and the
  // latest of them (a few dozen, oldest first): on a screen switch each is a
  // frame's stall.
  uint64_t mainThreadDecodes() const { return mainThreadDecodes_; }
  const std::deque<std::string>& latestMainThreadDecodes() const { return latestMainThreadDecodes_; }
  // The pictures (".png", ".jpg") that a text file names (a layout, an atlas,
  // a particle file), as names FileUtils finds: as written, or beside the
  // file. Quiet: a missing or unreadable file names none, and its own loader
  // reports it later.
  static std::vector<std::string> picturesNamedIn(const std::string& filename);

  // Reads the picture map, found through FileUtils; region names are picture
  // names from the resource root ("res/spa/a.png"). False, after one error
  // line naming the file, when it cannot be read: every picture then comes
  // from its own file. Replaces any earlier map.
  bool loadPictureMap(const std::string& mapFile);
  void clearPictureMap();
  bool hasPictureMap() const { return pictureMap_ != nullptr; }
  // The picture a name means: its rectangle on its atlas page when the map
  // has it and the page loads (a page that fails logs one line and is not
  // tried again), otherwise the whole texture of its own file; none (after
  // one error line) when neither can be had.
  Picture addPicture(const std::string& filename);
  // True when the map has the picture (whether or not its page loads).
  bool isPictureMapped(const std::string& filename) const;

  // Caches a texture made elsewhere under a key of the caller's choosing.
  void addTexture(const std::string& key, Texture2D* texture);
  // The cached texture a name stands for: a mapped picture's page once it is
  // loaded, otherwise the texture cached under the name (or its full path).
  Texture2D* getTextureForKey(const std::string& filename) const;

  // Drops every texture that nothing but the cache holds (reference count 1).
  void removeUnusedTextures();
  void removeTexture(Texture2D* texture);
  // Drops everything; call before the GL context goes away.
  void removeAllTextures();
  size_t size() const { return textures_.size(); }
  // What the cache holds: each texture's key and its pixels' bytes (RGBA8888).
  struct Held {
    std::string key;
    uint64_t bytes = 0;
  };
  std::vector<Held> held() const;
  uint64_t heldBytes() const;

 private:
  struct MappedPicture {
    int page = -1;
    Rect rect;
  };
  std::string keyFor(const std::string& filename) const;
  // A name FileUtils found, remembered: its full path and the map's entry for
  // it (none when the map lacks it), so a picture set again (a carousel turn,
  // a tool's state) resolves without allocating. Forgotten when the search
  // paths or the map change; a name with no file is never remembered.
  struct Resolved {
    std::string fullPath;
    const MappedPicture* mapped = nullptr;
  };
  const Resolved* resolve(const std::string& filename) const;
  void forgetResolved() const;
  Texture2D* insert(const std::string& key, const Image& image);
  Texture2D* addImageByKey(const std::string& filename, const std::string& key);
  // The map's entry for a name: for the file FileUtils finds, or, when there
  // is no such file, for the first place it would look (each search path,
  // then the resource root) that the map has.
  const MappedPicture* findMapped(const std::string& filename) const;
  // The page's texture, or none when it cannot be loaded (then marked broken).
  Texture2D* pageTexture(int page);

  std::map<std::string, RefPtr<Texture2D>> textures_;
  std::set<std::string> preloading_;  // full paths handed to the decoder
  std::set<std::string> unloadable_;  // said once why; not tried again until all textures go
  ImageDecodeQueue decoder_;

  std::unique_ptr<Atlas> pictureMap_;
  std::map<std::string, MappedPicture> mappedPictures_;  // by lexically normal full path
  std::vector<bool> brokenPages_;
  mutable std::map<std::string, Resolved, std::less<>> resolved_;
  mutable std::string resolvedRoot_;
  mutable std::vector<std::string> resolvedSearchPaths_;
  uint64_t mainThreadDecodes_ = 0;
  std::deque<std::string> latestMainThreadDecodes_;
};

}  // namespace reef
