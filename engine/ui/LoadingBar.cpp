/*
 * Shows progress by cropping a single PictureNode that fills the widget. The widget keeps its own
 * copy of the file, insets, percent and direction for the getters and for cloning, and its setters
 * pass each change on to the picture. The setters use picture_ unchecked, so init must have
 * succeeded first.
 */
#include "ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "scene/NodeDescription.h"

namespace reef::ui {

LoadingBar* LoadingBar::create() {
  auto* bar = new LoadingBar();
  return autoreleasedIfInitialized(bar, bar->init());
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
  return create(file, TextureResType::File, percent);
}

LoadingBar* LoadingBar::create(const std::string& file, TextureResType type, float percent) {
  LoadingBar* bar = create();
  if (!bar) return nullptr;
  // A picture that fails to load does not fail the creation: the bar is returned without one and
  // still takes the percent.
  bar->loadTexture(file, type);
  bar->setPercent(percent);
  return bar;
}

bool LoadingBar::init() {
  if (!Widget::init()) return false;
  picture_ = PictureNode::create();
  if (!picture_) return false;
  addRenderer(picture_);
  return true;
}

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
  // On failure the old picture stays, so the file name and type must stay with it.
  if (!picture_->setPicture(file, type)) return;
  file_ = file;
  resType_ = type;
  // Clearing the picture leaves the content size as it was, instead of shrinking it to zero.
  if (!scale9Enabled_ && picture_->hasPicture()) setContentSize(picture_->getPictureSize());
}

Size LoadingBar::getVirtualRendererSize() const { return picture_->getPictureSize(); }

void LoadingBar::setPercent(float percent) {
  // NaN is handled first because clamp would let it through.
  percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
  updateCrop();
}

void LoadingBar::setDirection(Direction direction) {
  direction_ = direction;
  updateCrop();
}

void LoadingBar::setScale9Enabled(bool enabled) {
  scale9Enabled_ = enabled;
  picture_->setScale9Enabled(enabled);
  // Turning scale 9 off returns to the picture's own size; turning it on keeps the current size.
  if (!scale9Enabled_ && picture_->hasPicture()) setContentSize(picture_->getPictureSize());
}

void LoadingBar::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  picture_->setCapInsets(insets);
}

// The crop takes a share, so 25 percent with direction Right shows the rightmost quarter.
void LoadingBar::updateCrop() { picture_->setCrop(percent_ / 100, direction_ == Direction::Right); }

void LoadingBar::onSizeChanged() {
  // picture_ is null until init has made it, so an earlier size change has nothing to pass on.
  if (picture_) picture_->setContentSize(getContentSize());
}

void LoadingBar::describe(NodeDescription& description) const {
  description.addText("image", file_);
  description.addNumber("percent", percent_);
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* model) {
  const auto* bar = dynamic_cast<const LoadingBar*>(model);
  if (!bar) return;
  // Must come before loadTexture, which would otherwise replace the content size of a scale 9 bar
  // with the picture's size.
  setScale9Enabled(bar->scale9Enabled_);
  setCapInsets(bar->capInsets_);
  setDirection(bar->direction_);
  loadTexture(bar->file_, bar->resType_);
  setPercent(bar->percent_);
}

}  // namespace reef::ui
