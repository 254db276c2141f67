/*
 * Keeps a texture together with the pixel rectangle of the picture inside it, and draws that
 * region over the content size. setPicture fills the pair from one of two caches; draw works out
 * the visible span from x0 to x1 and hands it to one of two drawing methods. Both transform their
 * vertices here, before the renderer gets them, and pair the node's bottom edge with the picture's
 * largest texture row, because node y grows upwards and texture rows count downwards.
 */
#include "ui/PictureNode.h"

#include <algorithm>
#include <array>

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "render/Vertex.h"

namespace reef::ui {

PictureNode* PictureNode::create() {
  auto* node = new PictureNode();
  return autoreleasedIfInitialized(node, node->init());
}

bool PictureNode::setPicture(const std::string& name, TextureResType type) {
  if (name.empty()) {
    clearPicture();
    return true;
  }
  if (type == TextureResType::Frame) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
      REEF_LOG_ERROR("picture: no sprite frame named \"%s\"", name.c_str());
      return false;
    }
    // Texture and rectangle change together, and only after the lookup has succeeded, so a failed
    // call cannot leave one picture's rectangle on another's texture.
    texture_ = RefPtr<Texture2D>(frame->getTexture());
    rect_ = frame->getRect();
    return true;
  }
  const Picture picture = TextureCache::instance().addPicture(name);
  if (!picture) return false;  // the cache has logged why
  texture_ = RefPtr<Texture2D>(picture.texture);
  rect_ = picture.rect;
  return true;
}

void PictureNode::clearPicture() {
  texture_.reset();
  // The empty rectangle makes getPictureSize report zero. Crop, insets and scale 9 stay set for
  // the next picture.
  rect_ = {};
}

void PictureNode::setCrop(float share, bool fromRight) {
  cropShare_ = std::clamp(share, 0.0f, 1.0f);
  cropFromRight_ = fromRight;
}

void PictureNode::draw(Renderer& renderer, const Mat4& transform, uint32_t) {
  const Size size = getContentSize();
  // The drawing methods rely on this test: they use the texture unchecked, and drawStretched
  // divides by the width.
  if (!texture_ || size.width <= 0 || size.height <= 0 || cropShare_ <= 0) return;
  // A width of 200 with a share of 0.25 shows 0 to 50 from the left, or 150 to 200 from the right.
  const float shown = size.width * cropShare_;
  const float x0 = cropFromRight_ ? size.width - shown : 0;
  if (scale9_) {
    drawNineSlices(renderer, transform, x0, x0 + shown);
  } else {
    drawStretched(renderer, transform, x0, x0 + shown);
  }
}

void PictureNode::drawStretched(Renderer& renderer, const Mat4& transform, float x0, float x1) {
  const Size size = getContentSize();
  const float textureWidth = static_cast<float>(texture_->pixelWidth());
  const float textureHeight = static_cast<float>(texture_->pixelHeight());
  // A cut bar shows the matching part of the picture, not a squeezed whole.
  const float u0 = (rect_.minX() + rect_.size.width * x0 / size.width) / textureWidth;
  // For a picture 100 pixels wide at x 20 in a texture 200 wide, on a node 50 wide cut at x1 = 25,
  // this is (20 + 100 * 25 / 50) / 200 = 0.35.
  const float u1 = (rect_.minX() + rect_.size.width * x1 / size.width) / textureWidth;
  const float top = rect_.minY() / textureHeight, bottom = rect_.maxY() / textureHeight;
  // The colour has to be premultiplied to match the blend function of the draw call.
  const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  // Each entry is x, y, u, v, in the order bottom left, bottom right, top left, top right.
  const float corners[4][4] = {
      {x0, 0, u0, bottom}, {x1, 0, u1, bottom}, {x0, size.height, u0, top}, {x1, size.height, u1, top}};
  QuadVertices quad;
  for (int i = 0; i < 4; ++i) {
    const auto p = transform.transformVector(corners[i][0], corners[i][1], 0, 1);
    quad[i] = {p[0], p[1], p[2], corners[i][2], corners[i][3], color};
  }
  renderer.drawQuad(quad, texture_.get(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
}

// Fits the nine slices into the span from x0 to x1 instead of cutting them at its edge, so a
// partly filled bar keeps both of its end caps. drawStretched, in contrast, cuts the picture.
void PictureNode::drawNineSlices(Renderer& renderer, const Mat4& transform, float x0, float x1) {
  const Size size = getContentSize();
  const float pictureWidth = rect_.size.width, pictureHeight = rect_.size.height;
  Rect centre = capInsets_;
  // Without insets a picture of 90 by 60 gets the centre (30, 20, 30, 20).
  if (centre.size.width <= 0 || centre.size.height <= 0) {
    centre = {pictureWidth / 3, pictureHeight / 3, pictureWidth / 3, pictureHeight / 3};
  }
  // The origin is clamped before the size, because the limit of the size is what remains after the
  // origin. With an origin outside the picture that limit would be negative, which clamp does not
  // allow.
  centre.origin.x = std::clamp(centre.origin.x, 0.0f, pictureWidth);
  centre.origin.y = std::clamp(centre.origin.y, 0.0f, pictureHeight);
  centre.size.width = std::clamp(centre.size.width, 0.0f, pictureWidth - centre.origin.x);
  centre.size.height = std::clamp(centre.size.height, 0.0f, pictureHeight - centre.origin.y);
  float left = centre.minX(), right = pictureWidth - centre.maxX();
  float top = centre.minY(), bottom = pictureHeight - centre.maxY();
  const float width = x1 - x0;
  // With borders of 30 and 10 on a span of 20 the factor is 0.5: they become 15 and 5, and the
  // centre column has no width left.
  if (left + right > width && left + right > 0) {
    const float shrink = width / (left + right);
    left *= shrink, right *= shrink;
  }
  if (top + bottom > size.height && top + bottom > 0) {
    const float shrink = size.height / (top + bottom);
    top *= shrink, bottom *= shrink;
  }
  const float textureWidth = static_cast<float>(texture_->pixelWidth());
  const float textureHeight = static_cast<float>(texture_->pixelHeight());
  // Columns left to right, rows bottom to top; texture rows count from the top.
  const std::array<float, 4> xs = {x0, x0 + left, x1 - right, x1};
  const std::array<float, 4> ys = {0, bottom, size.height - top, size.height};
  // Taken from the unshrunk centre, so shrunk borders still show the whole of their part of the
  // picture, only smaller.
  const std::array<float, 4> us = {rect_.minX() / textureWidth, (rect_.minX() + centre.minX()) / textureWidth,
                                   (rect_.minX() + centre.maxX()) / textureWidth,
                                   rect_.maxX() / textureWidth};
  // The insets count from the top, so the centre's maxY belongs to the lower inner row.
  const std::array<float, 4> vs = {
      rect_.maxY() / textureHeight, (rect_.minY() + centre.maxY()) / textureHeight,
      (rect_.minY() + centre.minY()) / textureHeight, rect_.minY() / textureHeight};
  const Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
  // Neighbouring slices share their corners, so a grid of 4 by 4 is enough for all nine.
  Vertex vertices[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const auto p = transform.transformVector(xs[column], ys[row], 0, 1);
      vertices[row * 4 + column] = {p[0], p[1], p[2], us[column], vs[row], color};
    }
  }
  // Nine slices of two triangles with three indices each.
  uint16_t indices[54];
  size_t count = 0;
  for (uint16_t row = 0; row < 3; ++row) {
    for (uint16_t column = 0; column < 3; ++column) {
      const uint16_t bottomLeft = static_cast<uint16_t>(row * 4 + column);
      const uint16_t topLeft = static_cast<uint16_t>(bottomLeft + 4);
      // The first slice gives 0, 1, 4 and 4, 1, 5: both triangles turn the same way and share the
      // diagonal.
      for (uint16_t index : {bottomLeft, static_cast<uint16_t>(bottomLeft + 1), topLeft, topLeft,
                             static_cast<uint16_t>(bottomLeft + 1), static_cast<uint16_t>(topLeft + 1)}) {
        indices[count++] = index;
      }
    }
  }
  renderer.drawTriangles(vertices, 16, indices, count, texture_.get(), nullptr,
                         BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace reef::ui
