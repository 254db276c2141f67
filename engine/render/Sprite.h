// A node that shows a rectangle of a texture: a whole picture, an atlas
// region (sprite frame) or a render target's texture.
//
// The texture rect is in texture pixels with the origin at the top-left; the
// content size is the rect's size. The anchor defaults to the centre. Colour
// and opacity come from the node (cascaded); the blend function and the
// program state are per sprite. Sprites that share texture, program state
// and blend function batch into one draw call.
#pragma once

#include <string>

#include "base/Ref.h"
#include "render/BlendFunc.h"
#include "render/ProgramState.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/Vertex.h"
#include "scene/Node.h"

namespace reef {

class Sprite : public Node {
 public:
  // An empty sprite that draws nothing until it gets a texture.
  static Sprite* create();
  // The picture through the texture cache (its rectangle on an atlas page when
  // the picture map has it); none (after one error line) when the file is
  // missing or broken. The rect is measured on the picture.
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // A frame of the sprite-frame cache; none (after one error line) when unknown.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  bool init() override;
  bool initWithTexture(Texture2D* texture, const Rect& rect);

  // Shows the whole texture; none leaves the sprite empty.
  void setTexture(Texture2D* texture);
  // False (after one error line, keeping the old picture) when the file fails.
  bool setTexture(const std::string& filename);
  Texture2D* getTexture() const { return texture_.get(); }
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setSpriteFrame(SpriteFrame* frame);
  // The picture the sprite was made from, as named, or the file its texture
  // came from (empty when it was neither).
  const std::string& getFilePath() const;

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }
  // None returns the sprite to the default program.
  void setProgramState(ProgramState* state) { programState_ = RefPtr<ProgramState>(state); }
  ProgramState* getProgramState() const { return programState_.get(); }

  // The quad the sprite would draw with this node-to-world transform.
  QuadVertices quadFor(const Mat4& transform) const;

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "Sprite"; }
  void describe(NodeDescription& description) const override;

 protected:
  Sprite() = default;

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  std::string file_;
  bool flippedX_ = false, flippedY_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
  RefPtr<ProgramState> programState_;
};

}  // namespace reef
