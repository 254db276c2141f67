/*
 * Draws one of three pictures, chosen by the widget's bright and highlighted state, with an
 * optional title label on top. The loaders record a file once its picture node accepts it, and the
 * normal picture may also set the content size. Size and press-state changes lead to
 * placeRenderers(), which centres all renderers with the same zoom. The label is made once there
 * is a text and a usable font; until then the title setters just store their values.
 */
#include "ui/Button.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "scene/NodeDescription.h"
#include "ui/Text.h"

namespace reef::ui {

Button* Button::create() {
  auto* button = new Button();
  return autoreleasedIfInitialized(button, button->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
  Button* button = create();
  if (button) button->loadTextures(normal, pressed, disabled, type);
  return button;
}

bool Button::init() {
  if (!Widget::init()) return false;
  normal_ = PictureNode::create();
  pressed_ = PictureNode::create();
  disabled_ = PictureNode::create();
  if (!normal_ || !pressed_ || !disabled_) return false;
  for (PictureNode* picture : {normal_, pressed_, disabled_}) {
    picture->setAnchorPoint({0.5f, 0.5f});
    addRenderer(picture);
  }
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

// A refused file leaves the recorded name, type and size as they were. Without scale 9 the button
// takes the size of an accepted picture; an accepted file that yields no picture leaves the size
// alone.
void Button::loadTextureNormal(const std::string& file, TextureResType type) {
  if (!normal_->setPicture(file, type)) return;
  normalFile_ = file;
  normalType_ = type;
  if (!scale9Enabled_ && normal_->hasPicture()) setContentSize(normal_->getPictureSize());
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
  if (!pressed_->setPicture(file, type)) return;
  pressedFile_ = file;
  pressedType_ = type;
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
  if (!disabled_->setPicture(file, type)) return;
  disabledFile_ = file;
  disabledType_ = type;
}

Size Button::getVirtualRendererSize() const { return normal_->getPictureSize(); }

void Button::setScale9Enabled(bool enabled) {
  scale9Enabled_ = enabled;
  for (PictureNode* picture : {normal_, pressed_, disabled_}) picture->setScale9Enabled(enabled);
  if (!scale9Enabled_ && normal_->hasPicture()) setContentSize(normal_->getPictureSize());
}

void Button::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  for (PictureNode* picture : {normal_, pressed_, disabled_}) picture->setCapInsets(insets);
}

void Button::setPressedActionEnabled(bool enabled) {
  pressedActionEnabled_ = enabled;
  // Takes effect at once on a button that is being held down.
  placeRenderers();
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  updateTitle();
}

void Button::setTitleFontName(const std::string& font) {
  titleFont_ = font;
  // The existing label was made with the old font, and updateTitle() would only change its string.
  // Clearing the pointer makes it build a new one.
  if (title_) {
    removeRenderer(title_);
    title_ = nullptr;
  }
  updateTitle();
}

void Button::setTitleFontSize(float size) {
  titleFontSize_ = size;
  if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(Color3B color) {
  titleColor_ = color;
  if (title_) title_->setTextColor(Color4B(color, 255));
}

// An existing label just takes the new text, even an empty one. Otherwise a label is made only for
// a non-empty text, with the button's own font preferred to the default.
void Button::updateTitle() {
  if (title_) {
    title_->setString(titleText_);
    return;
  }
  if (titleText_.empty()) return;
  const std::string font = titleFont_.empty() ? Text::getDefaultFontName() : titleFont_;
  // A font that failed once is not tried (and reported) again.
  if (font == failedTitleFont_) return;
  if (font.empty()) {
    REEF_LOG_ERROR("Button '%s': no title font (none given and no default font); the title is not shown",
                   getName().c_str());
    failedTitleFont_ = font;
    return;
  }
  title_ = Label::createWithTTF(titleText_, font, titleFontSize_, {}, TextHAlignment::CENTER,
                                TextVAlignment::CENTER);
  if (!title_) {
    failedTitleFont_ = font;
    return;
  }
  title_->setAnchorPoint({0.5f, 0.5f});
  title_->setTextColor(Color4B(titleColor_, 255));
  addRenderer(title_);
  placeRenderers();
}

void Button::onSizeChanged() { placeRenderers(); }

void Button::onPressStateChanged() { placeRenderers(); }

// A button that is not bright never shows the pressed picture, even while highlighted.
PictureNode* Button::shownPicture() const {
  if (!isBright() && disabled_->hasPicture()) return disabled_;
  if (isBright() && isHighlighted() && pressed_->hasPicture()) return pressed_;
  return normal_;
}

void Button::placeRenderers() {
  // Covers calls that come before init() has made the pictures.
  if (!normal_) return;
  const Size size = getContentSize();
  const Vec2 centre{size.width / 2, size.height / 2};
  // The default zoomScale_ of 0.1 gives 1.1 while held. The pictures and the title have their
  // anchor in the middle, so a 200 by 80 button grows evenly around (100, 40).
  const float zoom = isBright() && isHighlighted() && pressedActionEnabled_ ? 1 + zoomScale_ : 1;
  for (PictureNode* picture : {normal_, pressed_, disabled_}) {
    picture->setContentSize(size);
    picture->setPosition(centre);
    picture->setScale(zoom);
  }
  if (title_) {
    title_->setPosition(centre);
    title_->setScale(zoom);
  }
}

void Button::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  shownPicture()->visit(renderer, transform, flags);
  if (title_) title_->visit(renderer, transform, flags);
}

void Button::describe(NodeDescription& description) const {
  description.addText("image", normalFile_);
  if (!titleText_.empty()) description.addText("text", titleText_);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
  const auto* button = dynamic_cast<const Button*>(model);
  if (!button) return;
  // Scale 9 goes first, so that loading the normal picture does not resize a button that uses it.
  setScale9Enabled(button->scale9Enabled_);
  setCapInsets(button->capInsets_);
  loadTextureNormal(button->normalFile_, button->normalType_);
  loadTexturePressed(button->pressedFile_, button->pressedType_);
  loadTextureDisabled(button->disabledFile_, button->disabledType_);
  pressedActionEnabled_ = button->pressedActionEnabled_;
  zoomScale_ = button->zoomScale_;
  // Stored directly, so that setTitleText() can make the label once with the final font, size and
  // colour.
  titleFont_ = button->titleFont_;
  titleFontSize_ = button->titleFontSize_;
  titleColor_ = button->titleColor_;
  setTitleText(button->titleText_);
}

}  // namespace reef::ui
