#include "ui/Button.h"

#include "scene/NodeDescription.h"

namespace reef::ui {

Button* Button::create() {
  auto* button = new Button();
  if (button->init()) {
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  Button* button = create();
  if (button) button->loadTextures(normal, pressed, disabled, type);
  return button;
}

bool Button::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
  normalFile_ = file;
  normalType_ = type;
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
  pressedFile_ = file;
  pressedType_ = type;
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
  disabledFile_ = file;
  disabledType_ = type;
}

void Button::setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }

void Button::setCapInsets(const Rect& insets) { capInsets_ = insets; }

void Button::setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }

void Button::setTitleText(const std::string& text) { titleText_ = text; }

void Button::setTitleFontName(const std::string& font) { titleFont_ = font; }

void Button::setTitleFontSize(float size) { titleFontSize_ = size; }

void Button::setTitleColor(Color3B color) { titleColor_ = color; }

void Button::describe(NodeDescription& description) const {
  description.addText("image", normalFile_);
  if (!titleText_.empty()) description.addText("text", titleText_);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
  const auto* button = dynamic_cast<const Button*>(model);
  if (!button) return;
  scale9Enabled_ = button->scale9Enabled_;
  capInsets_ = button->capInsets_;
  loadTextureNormal(button->normalFile_, button->normalType_);
  loadTexturePressed(button->pressedFile_, button->pressedType_);
  loadTextureDisabled(button->disabledFile_, button->disabledType_);
  pressedActionEnabled_ = button->pressedActionEnabled_;
  zoomScale_ = button->zoomScale_;
  titleFont_ = button->titleFont_;
  titleFontSize_ = button->titleFontSize_;
  titleColor_ = button->titleColor_;
  setTitleText(button->titleText_);
}

}  // namespace reef::ui
