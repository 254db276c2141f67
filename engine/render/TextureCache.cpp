/*
 * Keeps textures by full path and hands out pictures, either as a whole texture or as a rectangle
 * on an atlas page. A name goes through resolve, which remembers its full path and any place on a
 * page; addPicture prefers the page and falls back to the picture's own file. Files are decoded on
 * demand in addImageByKey, or ahead of time by preloadAsync, whose results uploadDecoded turns
 * into textures. Both ways meet in insert and share preloading_, so each decoded result is used
 * once. Replacing the picture map must also clear resolved_, which points into it.
 */
#include "render/TextureCache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>

#include "anim/Atlas.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"

namespace reef {

namespace {

// Bounds the list of latest main-thread decodes: the 33rd key pushes out the oldest.
constexpr size_t kDecodesKept = 32;

// Hands the pages of freed pictures and textures back to the system, so a
// switch between screens leaves the resident set where the new screen needs it.
void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Works on the text alone, without touching the disk, so "res/x/../a.png" and "res/a.png" become
// the same map key.
std::string normalPath(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

}  // namespace

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

TextureCache::TextureCache() = default;
TextureCache::~TextureCache() = default;

// Looks a name up once and remembers the answer until the resource root or the search paths
// change, as either could lead the same name to another file. A name without a file is not
// remembered, so a file that turns up later is found. The returned pointer is good only until
// resolved_ is next cleared.
const TextureCache::Resolved* TextureCache::resolve(const std::string& filename) const {
  const FileUtils& files = FileUtils::instance();
  if (files.resourceRoot() != resolvedRoot_ || files.searchPaths() != resolvedSearchPaths_) {
    forgetResolved();
    resolvedRoot_ = files.resourceRoot();
    resolvedSearchPaths_ = files.searchPaths();
  }
  if (const auto it = resolved_.find(filename); it != resolved_.end()) return &it->second;
  std::string fullPath = files.fullPathForFilename(filename);
  if (fullPath.empty()) return nullptr;
  const MappedPicture* mapped = nullptr;
  if (pictureMap_) {
    const auto it = mappedPictures_.find(normalPath(fullPath));
    if (it != mappedPictures_.end()) mapped = &it->second;
  }
  return &resolved_.emplace(filename, Resolved{std::move(fullPath), mapped}).first->second;
}

void TextureCache::forgetResolved() const { resolved_.clear(); }

// A name with no file serves as its own key, the same rule addImage follows.
std::string TextureCache::keyFor(const std::string& filename) const {
  const Resolved* found = resolve(filename);
  return found ? found->fullPath : filename;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
  if (filename.empty()) {
    REEF_LOG_ERROR("TextureCache: empty file name");
    return nullptr;
  }
  // A name with no file is its own key (its load below says why it fails).
  const Resolved* resolved = resolve(filename);
  return addImageByKey(filename, resolved ? resolved->fullPath : filename);
}

// Tries the cheapest source first: a held texture, then a preload, then a decode here. The key
// identifies the texture, while filename is what gets loaded.
Texture2D* TextureCache::addImageByKey(const std::string& filename, const std::string& key) {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
  // Erasing the key claims the preload, so uploadDecoded ignores any later result for it. If the
  // decoder gives no usable image, the decode below takes over.
  if (preloading_.erase(key)) {
    if (auto result = decoder_.take(key); result && !result->image.empty()) return insert(key, result->image);
  }
  // A file that failed once is not tried again, nor its error repeated, until removeAllTextures.
  if (unloadable_.count(key)) return nullptr;
  ++mainThreadDecodes_;
  latestMainThreadDecodes_.push_back(key);
  if (latestMainThreadDecodes_.size() > kDecodesKept) latestMainThreadDecodes_.pop_front();
  REEF_LOG_DEBUG("TextureCache: decoding %s on the main thread", key.c_str());
  Image image;
  if (!image.initWithFile(filename)) {
    unloadable_.insert(key);
    return nullptr;
  }
  return insert(key, image);
}

Texture2D* TextureCache::insert(const std::string& key, const Image& image) {
  Texture2D* texture = Texture2D::createWithImage(image);
  if (!texture) return nullptr;
  // The path lets the texture reload itself from its file after a lost context, so its pixels need
  // not be read back.
  texture->setPath(key);
  textures_.emplace(key, texture);
  return texture;
}

// The old map is dropped before the new one loads, so a failure leaves no map at all. Keys are
// built from the resource root as it is now, so the root has to be set first.
bool TextureCache::loadPictureMap(const std::string& mapFile) {
  clearPictureMap();
  forgetResolved();
  std::unique_ptr<Atlas> map = Atlas::loadFromFile(mapFile);
  if (!map) return false;  // the atlas loader has said why
  const std::filesystem::path root = FileUtils::instance().resourceRoot();
  for (const AtlasRegion& region : map->regions()) {
    mappedPictures_[normalPath(root / region.name)] =
        MappedPicture{region.page, Rect(static_cast<float>(region.x), static_cast<float>(region.y),
                                        static_cast<float>(region.width), static_cast<float>(region.height))};
  }
  // One flag per page, set by pageTexture when the page cannot be used.
  brokenPages_.assign(map->pages().size(), false);
  pictureMap_ = std::move(map);
  return true;
}

void TextureCache::clearPictureMap() {
  forgetResolved();
  pictureMap_.reset();
  mappedPictures_.clear();
  brokenPages_.clear();
}

// Finds a picture's place on a page even if the picture has no file: it then tests the paths where
// the file would be, each search path in order and the resource root last.
const TextureCache::MappedPicture* TextureCache::findMapped(const std::string& filename) const {
  if (!pictureMap_ || filename.empty()) return nullptr;
  if (const Resolved* found = resolve(filename)) return found->mapped;
  const FileUtils& files = FileUtils::instance();
  const auto mapped = [this](const std::filesystem::path& path) -> const MappedPicture* {
    const auto it = mappedPictures_.find(normalPath(path));
    return it == mappedPictures_.end() ? nullptr : &it->second;
  };
  // No file of its own (a package without the packed files): where it would be.
  if (FileUtils::isAbsolutePath(filename)) return mapped(filename);
  const std::filesystem::path root = files.resourceRoot();
  for (const std::string& searchPath : files.searchPaths()) {
    const std::filesystem::path folder =
        FileUtils::isAbsolutePath(searchPath) ? std::filesystem::path(searchPath) : root / searchPath;
    if (const MappedPicture* found = mapped(folder / filename)) return found;
  }
  return mapped(root / filename);
}

bool TextureCache::isPictureMapped(const std::string& filename) const {
  return findMapped(filename) != nullptr;
}

// Returns null for a page that is missing, broken or not the size its map states, and flags it so
// later calls skip it until the map is loaded again.
Texture2D* TextureCache::pageTexture(int page) {
  if (!pictureMap_ || page < 0 || static_cast<size_t>(page) >= brokenPages_.size() || brokenPages_[page])
    return nullptr;
  const AtlasPage& info = pictureMap_->pages()[static_cast<size_t>(page)];
  Texture2D* texture = addImage(info.imagePath);  // a missing or broken page is logged there
  if (texture && (texture->pixelWidth() != info.width || texture->pixelHeight() != info.height)) {
    REEF_LOG_FILE_ERROR(info.imagePath, "TextureCache: atlas page %s is %dx%d, its map says %dx%d",
                        info.imagePath.c_str(), texture->pixelWidth(), texture->pixelHeight(), info.width,
                        info.height);
    // Region rectangles are in the page's pixels as the map measured them, so on a page of another
    // size they would cut out the wrong parts.
    texture = nullptr;
  }
  if (!texture) brokenPages_[static_cast<size_t>(page)] = true;
  return texture;
}

Picture TextureCache::addPicture(const std::string& filename) {
  if (const MappedPicture* mapped = findMapped(filename)) {
    // If the page is unusable, control falls through to the picture's own file.
    if (Texture2D* page = pageTexture(mapped->page)) return {page, mapped->rect};
  }
  Texture2D* texture = addImage(filename);
  return texture ? Picture{texture, Rect({0, 0}, texture->contentSize())} : Picture{};
}

void TextureCache::preloadAsync(const std::vector<std::string>& filenames) {
  for (const std::string& name : filenames) {
    // A mapped picture comes with its page.
    const MappedPicture* mapped = findMapped(name);
    const bool onPage = mapped && !brokenPages_[static_cast<size_t>(mapped->page)];
    const std::string& filename =
        onPage ? pictureMap_->pages()[static_cast<size_t>(mapped->page)].imagePath : name;
    const std::string fullPath = FileUtils::instance().fullPathForFilename(filename);
    // Skips names without a file, textures already held and files already queued. Ten pictures on
    // one page therefore cost one decode.
    if (fullPath.empty() || textures_.count(fullPath) || !preloading_.insert(fullPath).second) continue;
    decoder_.add(fullPath);
  }
}

// Scans any text for picture names rather than parsing its format. Names ending in .png come
// first, then .jpg, and a name that occurs twice is listed twice.
std::vector<std::string> TextureCache::picturesNamedIn(const std::string& filename) {
  std::vector<std::string> pictures;
  const FileUtils& files = FileUtils::instance();
  const std::optional<std::string> text = files.readText(filename);
  if (!text) return pictures;
  const std::string fullPath = files.fullPathForFilename(filename);
  // Keeps the trailing slash. With no slash, rfind gives npos, and npos + 1 is 0, so the folder is
  // empty.
  const std::string folder = fullPath.substr(0, fullPath.rfind('/') + 1);
  const auto isNameCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/';
  };
  for (const char* extension : {".png", ".jpg"}) {
    for (size_t end = text->find(extension); end != std::string::npos; end = text->find(extension, end + 1)) {
      size_t start = end;
      while (start > 0 && isNameCharacter((*text)[start - 1])) --start;
      // In the text "ui/a.png" with its quotes, the extension is found at 5 and the walk back
      // stops at 1, so 5 + 4 - 1 = 8 characters are taken.
      const std::string name = text->substr(start, end + 4 - start);
      // Rejects a bare extension and one that runs on, such as ".pngx".
      if (start == end || (end + 4 < text->size() && isNameCharacter((*text)[end + 4]))) continue;
      if (files.isFileExist(name)) {
        pictures.push_back(name);
      } else if (files.isFileExist(folder + name)) {
        pictures.push_back(folder + name);
      }
    }
  }
  return pictures;
}

// Call it regularly to finish preloads. The budget is checked after each picture, so at least one
// ready result is handled and the last may overrun: with 4 ms and uploads of 3 ms, two are made.
void TextureCache::uploadDecoded(double budgetMs) {
  if (preloading_.empty()) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  do {
    auto result = decoder_.takeReady();
    if (!result) return;
    // A picture the decoder could not make is left to addImage, which says why.
    if (preloading_.erase(result->fullPath) && !result->image.empty())
      insert(result->fullPath, result->image);
  } while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
}

// Replaces any texture under the key, which is stored as given and not resolved to a full path.
void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (texture) textures_[key] = RefPtr<Texture2D>(texture);
}

// Only looks; nothing is loaded.
Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
  // A mapped picture is drawn from its page, so that is the texture to keep or look at.
  if (const MappedPicture* mapped = findMapped(filename);
      mapped && !brokenPages_[static_cast<size_t>(mapped->page)]) {
    const auto page =
        textures_.find(keyFor(pictureMap_->pages()[static_cast<size_t>(mapped->page)].imagePath));
    if (page != textures_.end()) return page->second.get();
  }
  auto it = textures_.find(keyFor(filename));
  // A texture added under a plain name is missed above when that name also resolves to a file, so
  // the name itself is tried.
  if (it == textures_.end()) it = textures_.find(filename);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
  // A sprite frame nothing else holds would keep its texture.
  SpriteFrameCache::instance().removeUnusedSpriteFrames();
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference, so nobody else is using the texture.
    if (it->second->referenceCount() == 1) {
      REEF_LOG_DEBUG("TextureCache: removing unused texture %s", it->first.c_str());
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  returnFreeMemory();
}

// Goes through all entries, because addTexture can put one texture under several keys.
void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
  }
}

std::vector<TextureCache::Held> TextureCache::held() const {
  std::vector<Held> list;
  for (const auto& [key, texture] : textures_)
    list.push_back({key, 4ull * static_cast<uint64_t>(texture->pixelWidth()) *
                             static_cast<uint64_t>(texture->pixelHeight())});
  return list;
}

uint64_t TextureCache::heldBytes() const {
  uint64_t bytes = 0;
  for (const Held& texture : held()) bytes += texture.bytes;
  return bytes;
}

// Also drops pending preloads and forgets failed files, so those get another try. The picture map
// and its page flags stay.
void TextureCache::removeAllTextures() {
  decoder_.clear();
  preloading_.clear();
  textures_.clear();
  unloadable_.clear();
}

}  // namespace reef
