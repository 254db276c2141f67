/*
 * Draws a string as fixed-size cells through one LabelAtlas and works out its own size from the
 * cell size and text length, without asking the label. setProperty replaces the label and ends in
 * setString, which later text changes use alone. A cell size that is not positive leaves the
 * widget with its text stored but no label.
 */
#include "ui/TextAtlas.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/NodeDescription.h"

namespace reef::ui {

TextAtlas* TextAtlas::create() {
  auto* atlas = new TextAtlas();
  return autoreleasedIfInitialized(atlas, atlas->init());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar) {
  TextAtlas* atlas = create();
  if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
  return atlas;
}

bool TextAtlas::init() { return Widget::init(); }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
  if (itemWidth <= 0 || itemHeight <= 0) {
    REEF_LOG_ERROR("TextAtlas '%s': item size %dx%d must be positive", getName().c_str(), itemWidth,
                   itemHeight);
  }
  if (startChar.size() != 1) {
    REEF_LOG_ERROR("TextAtlas '%s': start character '%s' must be one character", getName().c_str(),
                   startChar.c_str());
  }
  charMapFile_ = charMapFile;
  itemWidth_ = std::max(0, itemWidth);
  itemHeight_ = std::max(0, itemHeight);
  // Only the first byte of a longer start text counts; an empty one falls back to '0'.
  startChar_ = startChar.empty() ? '0' : startChar[0];
  if (label_) {
    removeRenderer(label_);
    label_ = nullptr;
  }
  if (itemWidth_ > 0 && itemHeight_ > 0 && !charMapFile_.empty()) {
    // The cast keeps bytes above 127 positive where char is signed: 0xE9 passes as 233, not -23.
    label_ = LabelAtlas::create(text, charMapFile_, itemWidth_, itemHeight_,
                                static_cast<unsigned char>(startChar_));
  }
  if (label_) {
    label_->setAnchorPoint({0, 0});
    addRenderer(label_);
  }
  setString(text);
}

void TextAtlas::setString(const std::string& text) {
  text_ = text;
  // The label changes before the resize, so that centring measures the new text.
  if (label_) label_->setString(text);
  relayout();
}

void TextAtlas::onSizeChanged() {
  // The cells keep their size; a larger box centres them.
  if (!label_) return;
  const Size size = getContentSize();
  const Size cells = label_->getContentSize();
  // Cells of 80 x 30 in a 100 x 40 box start at (10, 5); a smaller box gives negative offsets, an
  // equal overhang on both sides.
  label_->setPosition({(size.width - cells.width) / 2, (size.height - cells.height) / 2});
}

void TextAtlas::relayout() {
  // The length is in bytes: "1250" in 20 x 30 cells gives 80 x 30, and an empty text gives width
  // 0.
  setContentSize(
      {static_cast<float>(itemWidth_) * static_cast<float>(text_.size()), static_cast<float>(itemHeight_)});
}

void TextAtlas::describe(NodeDescription& description) const { description.addText("text", text_); }

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget* model) {
  const auto* atlas = dynamic_cast<const TextAtlas*>(model);
  if (!atlas) return;
  setProperty(atlas->text_, atlas->charMapFile_, atlas->itemWidth_, atlas->itemHeight_,
              std::string(1, atlas->startChar_));
}

}  // namespace reef::ui
