/*
 * Draws text from a texture cut into a grid of equal cells, one cell per byte, with the byte's
 * distance from the start character as the cell number. Creation checks the grid against the
 * texture, and setting the text only stores it and resizes the node. Each draw rebuilds the
 * vertices and indices in reused buffers and submits them as a single batch.
 */
#include "render/LabelAtlas.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/NodeDescription.h"

namespace reef {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharacter) {
  Texture2D* texture = TextureCache::instance().addImage(charMapFile);
  if (!texture) return nullptr;
  // At least one whole cell must fit, so draw() never divides by zero when it works out columns
  // and rows.
  if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->pixelWidth() ||
      itemHeight > texture->pixelHeight()) {
    REEF_LOG_ERROR("LabelAtlas: %dx%d cells do not fit \"%s\" (%dx%d)", itemWidth, itemHeight,
                   charMapFile.c_str(), texture->pixelWidth(), texture->pixelHeight());
    return nullptr;
  }
  auto* label = new LabelAtlas();
  if (!label->init()) {
    delete label;
    return nullptr;
  }
  label->texture_ = RefPtr<Texture2D>(texture);
  label->charMapFile_ = charMapFile;
  label->itemWidth_ = itemWidth;
  label->itemHeight_ = itemHeight;
  label->startCharacter_ = startCharacter;
  label->setAnchorPoint({0.5f, 0.5f});
  // Comes after the cell size is stored, since the content size is computed from it.
  label->setString(text);
  label->autorelease();
  return label;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  setContentSize({static_cast<float>(itemWidth_ * text.size()), static_cast<float>(itemHeight_)});
}

void LabelAtlas::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  if (text_.empty()) return;
  const int columns = texture_->pixelWidth() / itemWidth_;
  const int cells = columns * (texture_->pixelHeight() / itemHeight_);
  const float textureWidth = static_cast<float>(texture_->pixelWidth());
  const float textureHeight = static_cast<float>(texture_->pixelHeight());
  const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < text_.size(); ++i) {
    // The cast keeps bytes above 127 positive. With start character 48 and 5 columns, '7' (55) is
    // cell 7: column 2, row 1.
    const int cell = static_cast<unsigned char>(text_[i]) - startCharacter_;
    // A byte outside the grid draws nothing but leaves a gap one cell wide, because x follows the
    // byte's index.
    if (cell < 0 || cell >= cells) continue;
    const float u0 = static_cast<float>(cell % columns * itemWidth_) / textureWidth;
    const float u1 = u0 + static_cast<float>(itemWidth_) / textureWidth;
    const float v0 = static_cast<float>(cell / columns * itemHeight_) / textureHeight;
    const float v1 = v0 + static_cast<float>(itemHeight_) / textureHeight;
    const float x0 = static_cast<float>(i * itemWidth_), x1 = x0 + static_cast<float>(itemWidth_);
    const float y1 = static_cast<float>(itemHeight_);
    const float corners[4][4] = {{x0, 0, u0, v1}, {x1, 0, u1, v1}, {x0, y1, u0, v0}, {x1, y1, u1, v0}};
    const auto base = static_cast<uint16_t>(vertices_.size());
    for (const auto& corner : corners) {
      const auto p = transform.transformVector(corner[0], corner[1], 0, 1);
      vertices_.push_back({p[0], p[1], p[2], corner[2], corner[3], color});
    }
    // Two triangles share the edge between corners 1 and 2, so four vertices serve six indices.
    indices_.insert(indices_.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 3)});
    // Indices are 16 bits wide, so drawing stops after 16383 cells (65532 vertices), before an
    // index could wrap round.
    if (vertices_.size() + 4 > 65535) break;
  }
  renderer.drawTriangles(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), texture_.get(),
                         nullptr, blend_);
}

void LabelAtlas::describe(NodeDescription& description) const {
  description.addText("text", getString());
  description.addText("image", getCharMapFile());
}

}  // namespace reef
