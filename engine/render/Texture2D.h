// A GLES 2.0 texture (RGBA8888, premultiplied alpha, linear filtering,
// clamped edges so that non-power-of-two sizes work on every device).
//
// Texture row 0 (t = 0) is the top row of the image it was made from. A
// render target's texture is the other way up: its row 0 is the bottom of
// what was drawn (see RenderTarget).
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"
#include "render/GLResource.h"

namespace reef {

class Image;

// After a lost context (GLResource) a texture comes back from its file when
// it has one, from its owner when the owner refills it, and otherwise from
// the pixels read back before the loss.
class Texture2D : public Ref, public GLResource {
 public:
  // Autoreleased, or none (with one error line) when the image is empty.
  static Texture2D* createWithImage(const Image& image);
  // A texture of undefined contents, for render targets.
  static Texture2D* createEmpty(int width, int height);
  ~Texture2D() override;

  bool initWithImage(const Image& image);
  bool initWithData(const uint8_t* premultipliedRgba, int width, int height);
  // Replaces a rectangle of the pixels (x, y from the top-left; tightly packed rows).
  void updateRegion(int x, int y, int width, int height, const uint8_t* premultipliedRgba);

  GLuint name() const { return name_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  // Nearest-neighbour sampling for pixel art and crisp digit atlases.
  void setAliasTexParameters();
  void setAntiAliasTexParameters();

  // Bytes of every live texture's pixels (RGBA8888), render targets included.
  static uint64_t liveBytes();
  // Texture images defined or updated since start (glTexImage2D and
  // glTexSubImage2D calls), render targets included: a steady frame adds none.
  static uint64_t uploads();

  // The file the texture cache loaded it from; empty for other textures.
  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }
  // The owner uploads the pixels again after a lost context (glyph pages);
  // the texture itself comes back with undefined contents.
  void setRefilledByOwner(bool refilled) { refilledByOwner_ = refilled; }

 protected:
  void saveContents() override;
  void discardSavedContents() override;
  void forgetContext() override;
  void recreate() override;

 private:
  void applyFilter();

  GLuint name_ = 0;
  int width_ = 0, height_ = 0;
  std::string path_;
  bool alias_ = false;
  bool refilledByOwner_ = false;
  std::vector<uint8_t> saved_;  // read back before a loss, GL row order
};

}  // namespace reef
