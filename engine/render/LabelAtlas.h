// A label drawn from a character map image: a grid of equal cells, the
// first holding `startCharacter` and the following cells the next
// characters in order (left to right, then down). Used for gold counters
// and other digit displays; the whole string is one batched draw.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/Texture2D.h"
#include "render/Vertex.h"
#include "scene/Node.h"

namespace reef {

class LabelAtlas : public Node {
 public:
  // None (after one error line) when the map cannot be loaded or the cell
  // size does not fit it.
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, int startCharacter);

  // Characters outside the map leave an empty cell.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  Texture2D* getTexture() const { return texture_.get(); }
  const std::string& getCharMapFile() const { return charMapFile_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "LabelAtlas"; }
  void describe(NodeDescription& description) const override;

 protected:
  LabelAtlas() = default;

 private:
  RefPtr<Texture2D> texture_;
  std::string charMapFile_;
  std::string text_;
  int itemWidth_ = 0, itemHeight_ = 0, startCharacter_ = 0;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace reef
