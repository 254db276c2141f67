/*
 * Wraps one GL texture object through its life: creation, uploads, filter changes, and the rebuild
 * after a lost context. Both factories end in initWithData, which checks the size, makes the GL
 * name, uploads and sets wrapping and filter; recreate goes through it again. Two counters shared
 * by all textures, live bytes and uploads, are kept up to date along the way. Around a loss,
 * saveContents has to run while the old context still works, then forgetContext zeroes the name so
 * that recreate makes a new one.
 */
#include "render/Texture2D.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Image.h"

namespace reef {

namespace {
uint64_t liveTextureBytes = 0;
uint64_t textureUploads = 0;
// Widened to 64 bits before multiplying, so a large texture cannot overflow int. 256 x 128 gives
// 131072 bytes.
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
  // The name is 0 when init failed or the context was lost; the size is still 0 x 0 after a failed
  // init, so nothing is subtracted then.
  if (name_) glDeleteTextures(1, &name_);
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
  // If the query leaves maxSize at 0, only the lower bound is checked.
  if (width <= 0 || height <= 0 || (maxSize > 0 && (width > maxSize || height > maxSize))) {
    REEF_LOG_ERROR("Texture2D: unsupported texture size %dx%d (limit %d)", width, height, maxSize);
    return false;
  }
  if (!name_) glGenTextures(1, &name_);
  // Must run before width_ and height_ change. The difference may wrap when a texture shrinks, but
  // unsigned sums still come out right: 4 x 4 to 2 x 2 adds 16 - 64, which lowers the total by 48.
  liveTextureBytes += bytesOf(width, height) - bytesOf(width_, height_);
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
  ++textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // GL's initial minifying filter expects mipmaps, and without them the texture would be
  // incomplete and not sample properly.
  setAntiAliasTexParameters();
  return true;
}

void Texture2D::updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba) {
  // A rectangle that is not wholly inside is dropped, not clipped: in a texture 8 wide, x = 6 with
  // width 2 passes and width 3 does not.
  if (!name_ || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > width_ || y + height > height_)
    return;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
  ++textureUploads;
}

void Texture2D::setAliasTexParameters() {
  alias_ = true;
  applyFilter();
}

void Texture2D::setAntiAliasTexParameters() {
  alias_ = false;
  applyFilter();
}

void Texture2D::applyFilter() {
  const GLint filter = alias_ ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::saveContents() {
  // Reads back only pixels that have no other source, and only once.
  if (!name_ || !path_.empty() || refilledByOwner_ || !saved_.empty()) return;
  // GLES 2 reads pixels only from a framebuffer: the texture is attached to one for the read.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    saved_.resize(bytesOf(width_, height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Rows arrive in the texture's own order, row 0 first, so recreate can upload them without
    // flipping.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, saved_.data());
  } else {
    REEF_LOG_ERROR("Texture2D: cannot read back a %dx%d texture; it comes back empty", width_, height_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
}

// Swapping with a temporary gives the memory back; clear() would keep the capacity.
void Texture2D::discardSavedContents() { std::vector<uint8_t>().swap(saved_); }

// The name is dropped without a GL delete, because in a new context the same number could belong
// to another texture.
void Texture2D::forgetContext() { name_ = 0; }

void Texture2D::recreate() {
  if (width_ <= 0 || height_ <= 0) return;
  const int width = width_, height = height_;
  const bool alias = alias_;  // an upload sets the default filter
  if (!path_.empty()) {
    // Quietly: one line below says what became of the texture.
    const auto bytes = FileUtils::instance().readInPlace(path_);
    Image image;
    std::string error;
    // A file whose size has changed is refused, since rectangles measured on the old size would no
    // longer fit.
    if (bytes && image.decode(bytes->data(), bytes->size(), &error) && image.width() == width &&
        image.height() == height) {
      initWithData(image.data(), width, height);
    } else {
      REEF_LOG_FILE_ERROR(path_, "Texture2D: %s cannot be loaded again as %dx%d; it comes back transparent",
                          path_.c_str(), width, height);
      initWithData(std::vector<uint8_t>(bytesOf(width, height), 0).data(), width, height);
    }
  } else if (saved_.size() == bytesOf(width, height)) {
    initWithData(saved_.data(), width, height);
  } else {
    // A page its owner fills, or a context lost without warning.
    initWithData(std::vector<uint8_t>(bytesOf(width, height), 0).data(), width, height);
  }
  // Only now, because the upload above may read from saved_.
  discardSavedContents();
  if (alias) setAliasTexParameters();
}

}  // namespace reef
