#include "ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "scene/NodeDescription.h"

namespace reef::ui {

LoadingBar* LoadingBar::create() {
  auto* bar = new LoadingBar();
  if (bar->init()) {
    bar->autorelease();
    return bar;
  }
  delete bar;
  return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
  return create(file, TextureResType::File, percent);
}

LoadingBar* LoadingBar::create(const std::string& file, TextureResType type, float percent) {
  LoadingBar* bar = create();
  if (!bar) return nullptr;
  bar->loadTexture(file, type);
  bar->setPercent(percent);
  return bar;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
  file_ = file;
  resType_ = type;
}

void LoadingBar::setPercent(float percent) {
  percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setDirection(Direction direction) { direction_ = direction; }

void LoadingBar::setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }

void LoadingBar::setCapInsets(const Rect& insets) { capInsets_ = insets; }

void LoadingBar::describe(NodeDescription& description) const {
  description.addText("image", file_);
  description.addNumber("percent", percent_);
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* model) {
  const auto* bar = dynamic_cast<const LoadingBar*>(model);
  if (!bar) return;
  scale9Enabled_ = bar->scale9Enabled_;
  capInsets_ = bar->capInsets_;
  direction_ = bar->direction_;
  loadTexture(bar->file_, bar->resType_);
  setPercent(bar->percent_);
}

}  // namespace reef::ui
