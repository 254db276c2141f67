/*
 * Draws a panel's background as a solid quad made in draw() and a picture held by a PictureNode
 * that init() adds as a renderer. The picture's file name, type, scale 9 flag and cap insets are
 * also kept in fields, which describe() and cloning read. Setting a picture, switching scale 9 and
 * resizing the panel end in placeBackGroundImage(). With clipping on, visit() puts a scissor
 * around the whole pass.
 */
#include "ui/Layout.h"

#include "render/Renderer.h"
#include "render/Vertex.h"
#include "scene/NodeDescription.h"

namespace reef::ui {

Layout* Layout::create() {
  auto* layout = new Layout();
  return autoreleasedIfInitialized(layout, layout->init());
}

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint({0, 0});
  backGroundImage_ = PictureNode::create();
  if (!backGroundImage_) return false;
  backGroundImage_->setAnchorPoint({0.5f, 0.5f});
  addRenderer(backGroundImage_);
  return true;
}

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
  // Returning early on a failed load leaves the recorded name, the type and the placement as they
  // were.
  if (!backGroundImage_->setPicture(file, type)) return;
  backGroundImageFile_ = file;
  backGroundImageResType_ = type;
  placeBackGroundImage();
}

void Layout::removeBackGroundImage() {
  backGroundImage_->clearPicture();
  // The empty name is what describe() and copySpecialProperties() take as "no picture". The scale
  // 9 flag and insets stay for the next one.
  backGroundImageFile_.clear();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
  backGroundImageScale9_ = enabled;
  backGroundImage_->setScale9Enabled(enabled);
  placeBackGroundImage();
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
  backGroundImageCapInsets_ = insets;
  backGroundImage_->setCapInsets(insets);
}

void Layout::onSizeChanged() {
  Widget::onSizeChanged();
  // The picture node is null until init() creates it, so a size change during Widget::init() must
  // not reach placeBackGroundImage(), which dereferences it.
  if (backGroundImage_) placeBackGroundImage();
}

void Layout::placeBackGroundImage() {
  const Size size = getContentSize();
  backGroundImage_->setPosition({size.width / 2, size.height / 2});
  // In a 200 by 100 panel a 50 by 40 picture is centred on (100, 50) at its own size; with scale 9
  // it becomes 200 by 100.
  backGroundImage_->setContentSize(backGroundImageScale9_ ? size : backGroundImage_->getPictureSize());
}

void Layout::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!clippingEnabled_ || !isVisible()) {
    Widget::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The scissor is the panel's world rectangle (rotated panels clip to their bounds).
  const Mat4 world = parentTransform * getNodeToParentTransform();
  const Size size = getContentSize();
  const Vec2 corners[] = {world.transformPoint({0, 0}), world.transformPoint({size.width, 0}),
                          world.transformPoint({0, size.height}),
                          world.transformPoint({size.width, size.height})};
  // Starts as a zero-size rectangle on one corner, so nothing but panel corners enters the union.
  // A 100 by 50 panel turned by 90 degrees gives bounds 50 wide and 100 high.
  Rect bounds(corners[0], {});
  for (const Vec2& corner : corners) bounds = bounds.unionWith(Rect(corner, {}));
  renderer.pushScissor(bounds);
  Widget::visit(renderer, parentTransform, parentFlags);
  renderer.popScissor();
}

void Layout::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  if (backGroundColorType_ == BackGroundColorType::Solid) {
    const Size size = getContentSize();
    const Color3B tint = getDisplayedColor();
    // The products are computed as int, so they do not wrap at 255: 200 under a tint of 128 gives
    // 25600 / 255 = 100.
    const Color3B color{static_cast<uint8_t>(backGroundColor_.r * tint.r / 255),
                        static_cast<uint8_t>(backGroundColor_.g * tint.g / 255),
                        static_cast<uint8_t>(backGroundColor_.b * tint.b / 255)};
    const Color4B vertexColor = premultipliedColor(
        color, static_cast<uint8_t>(backGroundColorOpacity_ * getDisplayedOpacity() / 255));
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    QuadVertices quad;
    for (int i = 0; i < 4; ++i) {
      const auto p = transform.transformVector(corners[i].x, corners[i].y, 0, 1);
      quad[i] = {p[0], p[1], p[2], 0, 0, vertexColor};
    }
    renderer.drawQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  }
  Widget::draw(renderer, transform, flags);
}

void Layout::describe(NodeDescription& description) const {
  if (!backGroundImageFile_.empty()) description.addText("image", backGroundImageFile_);
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* model) {
  const auto* layout = dynamic_cast<const Layout*>(model);
  if (!layout) return;
  backGroundColorType_ = layout->backGroundColorType_;
  backGroundColor_ = layout->backGroundColor_;
  backGroundColorOpacity_ = layout->backGroundColorOpacity_;
  // Scale 9 and insets are copied before the picture, so setBackGroundImage() places it with the
  // final flag.
  setBackGroundImageScale9Enabled(layout->backGroundImageScale9_);
  setBackGroundImageCapInsets(layout->backGroundImageCapInsets_);
  if (layout->backGroundImageFile_.empty()) {
    removeBackGroundImage();
  } else {
    setBackGroundImage(layout->backGroundImageFile_, layout->backGroundImageResType_);
  }
  clippingEnabled_ = layout->clippingEnabled_;
}

}  // namespace reef::ui
