// A panel: a widget container with an optional background (a solid colour
// and/or a picture) that can clip its children to its rectangle. Layout files
// call it "Panel". Clipping cuts off both the drawing and the hit tests of
// the children. The anchor defaults to the bottom-left corner.
#pragma once

#include <string>

#include "ui/PictureNode.h"
#include "ui/Widget.h"

namespace reef::ui {

class Layout : public Widget {
 public:
  enum class BackGroundColorType { None, Solid };

  static Layout* create();
  bool init() override;

  void setBackGroundColorType(BackGroundColorType type) { backGroundColorType_ = type; }
  BackGroundColorType getBackGroundColorType() const { return backGroundColorType_; }
  void setBackGroundColor(Color3B color) { backGroundColor_ = color; }
  Color3B getBackGroundColor() const { return backGroundColor_; }
  void setBackGroundColorOpacity(uint8_t opacity) { backGroundColorOpacity_ = opacity; }
  uint8_t getBackGroundColorOpacity() const { return backGroundColorOpacity_; }

  // A picture drawn behind the children: centred at its own size, or, with
  // scale 9 on, stretched over the whole panel.
  void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::File);
  void removeBackGroundImage();
  const std::string& getBackGroundImageFile() const { return backGroundImageFile_; }
  TextureResType getBackGroundImageResType() const { return backGroundImageResType_; }
  void setBackGroundImageScale9Enabled(bool enabled);
  bool isBackGroundImageScale9Enabled() const { return backGroundImageScale9_; }
  void setBackGroundImageCapInsets(const Rect& insets);
  const Rect& getBackGroundImageCapInsets() const { return backGroundImageCapInsets_; }

  void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
  bool isClippingEnabled() const { return clippingEnabled_; }
  bool clipsChildren() const override { return clippingEnabled_; }

  void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "Layout"; }
  void describe(NodeDescription& description) const override;

 protected:
  Layout() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;

 private:
  void placeBackGroundImage();

  PictureNode* backGroundImage_ = nullptr;
  BackGroundColorType backGroundColorType_ = BackGroundColorType::None;
  Color3B backGroundColor_{255, 255, 255};
  uint8_t backGroundColorOpacity_ = 255;
  std::string backGroundImageFile_;
  TextureResType backGroundImageResType_ = TextureResType::File;
  bool backGroundImageScale9_ = false;
  Rect backGroundImageCapInsets_;
  bool clippingEnabled_ = false;
};

}  // namespace reef::ui
