#include "ui/Layout.h"

#include "scene/NodeDescription.h"

namespace reef::ui {

Layout* Layout::create() {
  auto* layout = new Layout();
  if (layout->init()) {
    layout->autorelease();
    return layout;
  }
  delete layout;
  return nullptr;
}

bool Layout::init() {
  if (!Widget::init()) return false;
  setAnchorPoint({0, 0});
  return true;
}

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
  backGroundImageFile_ = file;
  backGroundImageResType_ = type;
}

void Layout::removeBackGroundImage() { backGroundImageFile_.clear(); }

void Layout::setBackGroundImageScale9Enabled(bool enabled) { backGroundImageScale9_ = enabled; }

void Layout::setBackGroundImageCapInsets(const Rect& insets) { backGroundImageCapInsets_ = insets; }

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
  backGroundImageScale9_ = layout->backGroundImageScale9_;
  backGroundImageCapInsets_ = layout->backGroundImageCapInsets_;
  if (layout->backGroundImageFile_.empty()) {
    removeBackGroundImage();
  } else {
    setBackGroundImage(layout->backGroundImageFile_, layout->backGroundImageResType_);
  }
  clippingEnabled_ = layout->clippingEnabled_;
}

}  // namespace reef::ui
