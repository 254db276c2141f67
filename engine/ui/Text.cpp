/*
 * Keeps text, font, colour, alignment and area as plain fields and shows them through one Label
 * that may be absent. Labels are made only in rebuildLabel, from what the fields hold then, so
 * setters store first and touch the label only if there is one. relayout then picks the widget's
 * size, and onSizeChanged centres the label in it.
 */
#include "ui/Text.h"

#include "base/Log.h"
#include "scene/NodeDescription.h"

namespace reef::ui {
namespace {

// Built on first use, so static initialisers in other files may call this in any order.
std::string& defaultFontName() {
  static std::string name;
  return name;
}

TextHAlignment toLabel(Text::HorizontalAlignment alignment) {
  switch (alignment) {
    case Text::HorizontalAlignment::Left:
      return TextHAlignment::LEFT;
    case Text::HorizontalAlignment::Center:
      return TextHAlignment::CENTER;
    case Text::HorizontalAlignment::Right:
      return TextHAlignment::RIGHT;
  }
  return TextHAlignment::LEFT;
}

TextVAlignment toLabel(Text::VerticalAlignment alignment) {
  switch (alignment) {
    case Text::VerticalAlignment::Top:
      return TextVAlignment::TOP;
    case Text::VerticalAlignment::Center:
      return TextVAlignment::CENTER;
    case Text::VerticalAlignment::Bottom:
      return TextVAlignment::BOTTOM;
  }
  return TextVAlignment::TOP;
}

}  // namespace

// The default is read only while a label is being built, so labels already made keep their font.
void Text::setDefaultFontName(const std::string& fontFile) { defaultFontName() = fontFile; }

const std::string& Text::getDefaultFontName() { return defaultFontName(); }

Text* Text::create() {
  auto* text = new Text();
  return autoreleasedIfInitialized(text, text->init());
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
  Text* widget = create();
  if (!widget) return nullptr;
  // Font and size go in before setString, which builds the first label from them.
  widget->fontFile_ = fontFile;
  widget->fontSize_ = fontSize;
  widget->setString(text);
  return widget;
}

bool Text::init() { return Widget::init(); }

void Text::setString(const std::string& text) {
  text_ = text;
  if (label_) {
    label_->setString(text);
  } else {
    // An empty text or a failed font leaves no label, so this may be the first text that can be
    // shown.
    rebuildLabel();
  }
  relayout();
}

void Text::setFontName(const std::string& fontFile) {
  fontFile_ = fontFile;
  rebuildLabel();
  relayout();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  if (label_) label_->setFontSize(size);
  relayout();
}

void Text::setTextColor(Color4B color) {
  textColor_ = color;
  if (label_) label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(HorizontalAlignment alignment) {
  horizontalAlignment_ = alignment;
  // The label takes both axes in one call, so the stored vertical value goes along unchanged.
  if (label_) label_->setAlignment(toLabel(horizontalAlignment_), toLabel(verticalAlignment_));
}

void Text::setTextVerticalAlignment(VerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  if (label_) label_->setAlignment(toLabel(horizontalAlignment_), toLabel(verticalAlignment_));
}

void Text::setTextAreaSize(Size size) {
  areaSize_ = size;
  if (label_) label_->setDimensions(size.width, size.height);
  relayout();
}

Size Text::getVirtualRendererSize() const { return label_ ? label_->getContentSize() : Size(); }

void Text::rebuildLabel() {
  if (label_) {
    removeRenderer(label_);
    label_ = nullptr;
  }
  const std::string font = fontFile_.empty() ? getDefaultFontName() : fontFile_;
  // Nothing to show yet, or a font that failed once (and was reported then).
  if (text_.empty() || font == failedFont_) return;
  if (font.empty()) {
    REEF_LOG_ERROR("Text '%s': no font (none given and no default font); the text is not shown",
                   getName().c_str());
    // An unset failedFont_ differs from an empty name, so the first try without a font is logged
    // and later ones return above.
    failedFont_ = font;
    return;
  }
  label_ = Label::createWithTTF(text_, font, fontSize_, areaSize_, toLabel(horizontalAlignment_),
                                toLabel(verticalAlignment_));
  if (!label_) {
    failedFont_ = font;
    return;
  }
  label_->setTextColor(textColor_);
  label_->setAnchorPoint({0.5f, 0.5f});
  addRenderer(label_);
}

void Text::relayout() {
  // An area counts only if both sides are positive: 200 x 0 still takes the label's size.
  if (areaSize_.width > 0 && areaSize_.height > 0) {
    setContentSize(areaSize_);
  } else if (label_) {
    setContentSize(label_->getContentSize());
  }
}

void Text::onSizeChanged() {
  const Size size = getContentSize();
  // The label's anchor is its middle, so in a 200 x 50 widget it goes to (100, 25).
  if (label_) label_->setPosition({size.width / 2, size.height / 2});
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
  text_ = text->text_;
  // The fields are set directly, not through setters, so the label is built once with all of them
  // in place.
  rebuildLabel();
  relayout();
}

}  // namespace reef::ui
