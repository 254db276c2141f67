#include "ui/Text.h"

#include "scene/NodeDescription.h"

namespace reef::ui {

Text* Text::create() {
  auto* text = new Text();
  if (text->init()) {
    text->autorelease();
    return text;
  }
  delete text;
  return nullptr;
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
  Text* widget = create();
  if (!widget) return nullptr;
  widget->fontFile_ = fontFile;
  widget->fontSize_ = fontSize;
  widget->setString(text);
  return widget;
}

bool Text::init() { return Widget::init(); }

void Text::setString(const std::string& text) {
  text_ = text;
  relayout();
}

void Text::setFontName(const std::string& fontFile) {
  fontFile_ = fontFile;
  relayout();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  relayout();
}

void Text::setTextColor(Color4B color) { textColor_ = color; }

void Text::setTextHorizontalAlignment(HorizontalAlignment alignment) {
  horizontalAlignment_ = alignment;
  relayout();
}

void Text::setTextVerticalAlignment(VerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  relayout();
}

void Text::setTextAreaSize(Size size) {
  areaSize_ = size;
  relayout();
}

void Text::relayout() {
  if (areaSize_.width > 0 && areaSize_.height > 0) setContentSize(areaSize_);
}

void Text::describe(NodeDescription& description) const { description.addText("text", text_); }

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
  const auto* text = dynamic_cast<const Text*>(model);
  if (!text) return;
  fontFile_ = text->fontFile_;
  fontSize_ = text->fontSize_;
  textColor_ = text->textColor_;
  horizontalAlignment_ = text->horizontalAlignment_;
  verticalAlignment_ = text->verticalAlignment_;
  areaSize_ = text->areaSize_;
  setString(text->text_);
}

}  // namespace reef::ui
