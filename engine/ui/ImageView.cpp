#include "ui/ImageView.h"

#include "scene/NodeDescription.h"

namespace reef::ui {

ImageView* ImageView::create() {
  auto* image = new ImageView();
  if (image->init()) {
    image->autorelease();
    return image;
  }
  delete image;
  return nullptr;
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
  ImageView* image = create();
  if (image) image->loadTexture(file, type);
  return image;
}

bool ImageView::init() { return Widget::init(); }

void ImageView::loadTexture(const std::string& file, TextureResType type) {
  file_ = file;
  resType_ = type;
  if (followsPicture()) setContentSize(pictureSize_);
}

void ImageView::setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }

void ImageView::setCapInsets(const Rect& insets) { capInsets_ = insets; }

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  adaptToPicture_ = ignore;
  if (followsPicture()) setContentSize(pictureSize_);
}

void ImageView::describe(NodeDescription& description) const { description.addText("image", file_); }

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
  const auto* image = dynamic_cast<const ImageView*>(model);
  if (!image) return;
  scale9Enabled_ = image->scale9Enabled_;
  capInsets_ = image->capInsets_;
  adaptToPicture_ = image->adaptToPicture_;
  loadTexture(image->file_, image->resType_);
}

}  // namespace reef::ui
