// A push button: a normal, a pressed and a disabled picture (the pressed and
// disabled looks fall back to the normal picture), an optional title text
// (centred, in the title font or Text's default font), and an optional zoom
// of its pictures and title while pressed. Touch-enabled by default. The
// content size follows the normal picture unless scale 9 is on.
#pragma once

#include <optional>
#include <string>

#include "render/Label.h"
#include "ui/PictureNode.h"
#include "ui/Widget.h"

namespace reef::ui {

class Button : public Widget {
 public:
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "", TextureResType type = TextureResType::File);
  bool init() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::File);
  void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::File);
  void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::File);
  void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::File);
  const std::string& getNormalFile() const { return normalFile_; }
  const std::string& getPressedFile() const { return pressedFile_; }
  const std::string& getDisabledFile() const { return disabledFile_; }

  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }

  // While pressed the pictures and the title grow by zoomScale (0.1 = 10 %).
  void setPressedActionEnabled(bool enabled);
  bool isPressedActionEnabled() const { return pressedActionEnabled_; }
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }

  void setTitleText(const std::string& text);
  const std::string& getTitleText() const { return titleText_; }
  void setTitleFontName(const std::string& font);
  const std::string& getTitleFontName() const { return titleFont_; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return titleFontSize_; }
  void setTitleColor(Color3B color);
  Color3B getTitleColor() const { return titleColor_; }

  Size getVirtualRendererSize() const override;
  const char* typeName() const override { return "Button"; }
  void describe(NodeDescription& description) const override;
  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  Button() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;
  void onPressStateChanged() override;

 private:
  void updateTitle();
  void placeRenderers();
  // The picture that shows the current state.
  PictureNode* shownPicture() const;

  std::string normalFile_, pressedFile_, disabledFile_;
  TextureResType normalType_ = TextureResType::File, pressedType_ = TextureResType::File,
                 disabledType_ = TextureResType::File;
  PictureNode* normal_ = nullptr;
  PictureNode* pressed_ = nullptr;
  PictureNode* disabled_ = nullptr;
  Label* title_ = nullptr;
  // The title font that failed (or "" for none at all), reported once.
  std::optional<std::string> failedTitleFont_;
  bool scale9Enabled_ = false;
  Rect capInsets_;
  bool pressedActionEnabled_ = false;
  float zoomScale_ = 0.1f;
  std::string titleText_, titleFont_;
  float titleFontSize_ = 24;
  Color3B titleColor_{255, 255, 255};
};

}  // namespace reef::ui
