// A progress bar: a picture shown from one end up to `percent` (0-100) of
// its width. Direction Left fills from the left edge, Right from the right
// edge. The content size follows the picture unless scale 9 is on.
#pragma once

#include <string>

#include "ui/PictureNode.h"
#include "ui/Widget.h"

namespace reef::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { Left, Right };

  static LoadingBar* create();
  static LoadingBar* create(const std::string& file, float percent = 0);
  static LoadingBar* create(const std::string& file, TextureResType type, float percent = 0);
  bool init() override;

  void loadTexture(const std::string& file, TextureResType type = TextureResType::File);
  const std::string& getRenderFile() const { return file_; }
  // Clamped to 0-100.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction direction);
  Direction getDirection() const { return direction_; }
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  Size getVirtualRendererSize() const override;
  const char* typeName() const override { return "LoadingBar"; }
  void describe(NodeDescription& description) const override;

 protected:
  LoadingBar() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;

 private:
  void updateCrop();

  std::string file_;
  TextureResType resType_ = TextureResType::File;
  PictureNode* picture_ = nullptr;
  float percent_ = 100;
  Direction direction_ = Direction::Left;
  bool scale9Enabled_ = false;
  Rect capInsets_;
};

}  // namespace reef::ui
