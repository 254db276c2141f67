#include "render/TextureCache.h"

#include <cctype>
#include <chrono>
#include <optional>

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
  if (preloading_.erase(key)) {
    if (auto result = decoder_.take(key); result && !result->image.empty()) return insert(key, result->image);
  }
  Image image;
  if (!image.initWithFile(filename)) return nullptr;
  return insert(key, image);
}

Texture2D* TextureCache::insert(const std::string& key, const Image& image) {
  Texture2D* texture = Texture2D::createWithImage(image);
  if (!texture) return nullptr;
  texture->setPath(key);
  textures_.emplace(key, texture);
  return texture;
}

void TextureCache::preloadAsync(const std::vector<std::string>& filenames) {
  for (const std::string& filename : filenames) {
    const std::string fullPath = FileUtils::instance().fullPathForFilename(filename);
    if (fullPath.empty() || textures_.count(fullPath) || !preloading_.insert(fullPath).second) continue;
    decoder_.add(fullPath);
  }
}

std::vector<std::string> TextureCache::picturesNamedIn(const std::string& filename) {
  std::vector<std::string> pictures;
  const FileUtils& files = FileUtils::instance();
  const std::optional<std::string> text = files.readText(filename);
  if (!text) return pictures;
  const std::string fullPath = files.fullPathForFilename(filename);
  const std::string folder = fullPath.substr(0, fullPath.rfind('/') + 1);
  const auto isNameCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/';
  };
  for (const char* extension : {".png", ".jpg"}) {
    for (size_t end = text->find(extension); end != std::string::npos; end = text->find(extension, end + 1)) {
      size_t start = end;
      while (start > 0 && isNameCharacter((*text)[start - 1])) --start;
      const std::string name = text->substr(start, end + 4 - start);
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

void TextureCache::removeAllTextures() {
  decoder_.clear();
  preloading_.clear();
  textures_.clear();
}

}  // namespace reef
