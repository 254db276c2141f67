/*
 * Shows one picture through a PictureNode that is kept at the widget's content size. Loading a
 * picture or changing the scale 9 or adapt setting sets that size to the picture's own while
 * followsPicture() holds; onSizeChanged() passes the size on to the picture.
 */
#include "ui/ImageView.h"

#include "scene/NodeDescription.h"

namespace reef::ui {

ImageView* ImageView::create() {
  auto* image = new ImageView();
  return autoreleasedIfInitialized(image, image->init());
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
  ImageView* image = create();
  if (image) image->loadTexture(file, type);
  return image;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  picture_ = PictureNode::create();
  if (!picture_) return false;
  addRenderer(picture_);
  return true;
}

// A refused file changes nothing here: name, type and size stay as they were.
void ImageView::loadTexture(const std::string& file, TextureResType type) {
  if (!picture_->setPicture(file, type)) return;
  file_ = file;
  resType_ = type;
  if (followsPicture() && picture_->hasPicture()) setContentSize(picture_->getPictureSize());
}

Size ImageView::getVirtualRendererSize() const { return picture_->getPictureSize(); }

void ImageView::setScale9Enabled(bool enabled) {
  scale9Enabled_ = enabled;
  picture_->setScale9Enabled(enabled);
  if (followsPicture() && picture_->hasPicture()) setContentSize(picture_->getPictureSize());
}

void ImageView::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  picture_->setCapInsets(insets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  adaptToPicture_ = ignore;
  if (followsPicture() && picture_->hasPicture()) setContentSize(picture_->getPictureSize());
}

void ImageView::onSizeChanged() {
  // The size may change before init() has made the picture.
  if (picture_) picture_->setContentSize(getContentSize());
}

void ImageView::describe(NodeDescription& description) const { description.addText("image", file_); }

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
  const auto* image = dynamic_cast<const ImageView*>(model);
  if (!image) return;
  // Both size settings come before the texture, so that loadTexture() decides about the size by
  // the model's settings and not by those this widget had before.
  adaptToPicture_ = image->adaptToPicture_;
  setScale9Enabled(image->scale9Enabled_);
  setCapInsets(image->capInsets_);
  loadTexture(image->file_, image->resType_);
}

}  // namespace reef::ui
