// The picture renderer of the widgets: a region of a texture (a file or a
// sprite frame) drawn over the node's content size, stretched as a whole or
// as nine slices (scale 9: the corners keep their size, the edges stretch in
// one direction, the centre in both), optionally cut to a share of its
// width (the loading bar).
//
// Cap insets are the stretchable centre rectangle in picture pixels measured
// from the picture's top-left corner; an empty rectangle takes the middle
// third in each direction. Borders wider than the drawn size shrink evenly.
#pragma once

#include <string>

#include "base/Ref.h"
#include "render/Texture2D.h"
#include "scene/Node.h"
#include "ui/Widget.h"

namespace reef::ui {

class PictureNode : public Node {
 public:
  static PictureNode* create();

  // False (after one error line) when the picture cannot be found; the old
  // picture then stays. An empty name clears the picture.
  bool setPicture(const std::string& name, TextureResType type);
  void clearPicture();
  bool hasPicture() const { return texture_.get() != nullptr; }
  // The picture's own size in pixels (zero without one).
  Size getPictureSize() const { return rect_.size; }
  Texture2D* getTexture() const { return texture_.get(); }

  void setScale9Enabled(bool enabled) { scale9_ = enabled; }
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets) { capInsets_ = insets; }
  const Rect& getCapInsets() const { return capInsets_; }
  // Shows `share` (0-1) of the width, from the left edge or from the right.
  void setCrop(float share, bool fromRight);

  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "PictureNode"; }

 protected:
  PictureNode() = default;

 private:
  void drawStretched(Renderer& renderer, const Mat4& transform, float x0, float x1);
  void drawNineSlices(Renderer& renderer, const Mat4& transform, float x0, float x1);

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool scale9_ = false;
  Rect capInsets_;
  float cropShare_ = 1;
  bool cropFromRight_ = false;
};

}  // namespace reef::ui
