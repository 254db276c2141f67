/*
 * Owns one GL texture object per instance and defines, updates and filters its pixels. Both
 * factories go through initWithData, which checks the size, allocates the storage and sets the
 * sampling state. Two file-level counters track live pixel bytes and uploads across all instances.
 * The methods that change a texture leave it bound, and they need a current GL context, as does
 * the destructor once a GL name exists.
 */
#include "render/Texture2D.h"

#include "base/Log.h"
#include "render/Image.h"

namespace reef {

namespace {
uint64_t liveTextureBytes = 0;
uint64_t textureUploads = 0;
// Widening before the multiplication keeps large sizes from overflowing int.
uint64_t bytesOf(int width, int height) { return static_cast<uint64_t>(width) * height * 4; }
}  // namespace

uint64_t Texture2D::liveBytes() { return liveTextureBytes; }
uint64_t Texture2D::uploads() { return textureUploads; }

Texture2D* Texture2D::createWithImage(const Image& image) {
  auto* texture = new Texture2D();
  return autoreleasedIfInitialized(texture, texture->initWithImage(image));
}

Texture2D* Texture2D::createEmpty(int width, int height) {
  auto* texture = new Texture2D();
  return autoreleasedIfInitialized(texture, texture->initWithData(nullptr, width, height));
}

Texture2D::~Texture2D() {
  if (name_) glDeleteTextures(1, &name_);
  // After a failed init the size is still 0x0, so this subtracts nothing.
  liveTextureBytes -= bytesOf(width_, height_);
}

bool Texture2D::initWithImage(const Image& image) {
  if (image.empty()) {
    REEF_LOG_ERROR("Texture2D: cannot make a texture from an empty image");
    return false;
  }
  return initWithData(image.data(), image.width(), image.height());
}

bool Texture2D::initWithData(const uint8_t* premultipliedRgba, int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || (maxSize > 0 && (width > maxSize || height > maxSize))) {
    REEF_LOG_ERROR("Texture2D: unsupported texture size %dx%d (limit %d)", width, height, maxSize);
    return false;
  }
  if (!name_) glGenTextures(1, &name_);
  // Adds only the change, so a second init does not count the old pixels twice. When the texture
  // shrinks the difference wraps, but the unsigned sum still comes out right: 64x64 to 32x32 takes
  // the total down by 16384 - 4096 = 12288.
  liveTextureBytes += bytesOf(width, height) - bytesOf(width_, height_);
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A null pointer, as createEmpty passes, allocates the storage and leaves its contents
  // undefined.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
  ++textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // GL's default minifying filter expects mipmaps, and without them the texture would be
  // incomplete. This also means that a repeated init undoes setAliasTexParameters.
  setAntiAliasTexParameters();
  return true;
}

void Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba) {
  // A region that does not fit entirely is ignored without a log line; nothing is clipped.
  if (!name_ || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ || y + height > height_)
    return;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
  ++textureUploads;
}

void Texture2D::setAliasTexParameters() {
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture2D::setAntiAliasTexParameters() {
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace reef
