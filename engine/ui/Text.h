// A widget that shows a line or block of UTF-8 text in a TrueType font. Its
// content size follows the text unless a text area size is set, in which
// case the text wraps to the area's width and is aligned inside it. A text
// without a font of its own uses the default font (setDefaultFontName).
// Not touch-enabled by default.
#pragma once

#include <optional>
#include <string>

#include "render/Label.h"
#include "ui/Widget.h"

namespace reef::ui {

class Text : public Widget {
 public:
  enum class HorizontalAlignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Center, Bottom };

  // The font of texts and button titles that name none (the game sets it at start-up).
  static void setDefaultFontName(const std::string& fontFile);
  static const std::string& getDefaultFontName();

  static Text* create();
  static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontName(const std::string& fontFile);
  const std::string& getFontName() const { return fontFile_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // The text's own colour; the node colour tints it further.
  void setTextColor(Color4B color);
  Color4B getTextColor() const { return textColor_; }
  void setTextHorizontalAlignment(HorizontalAlignment alignment);
  HorizontalAlignment getTextHorizontalAlignment() const { return horizontalAlignment_; }
  void setTextVerticalAlignment(VerticalAlignment alignment);
  VerticalAlignment getTextVerticalAlignment() const { return verticalAlignment_; }
  // (0, 0), the default, lets the size follow the text.
  void setTextAreaSize(Size size);
  Size getTextAreaSize() const { return areaSize_; }

  Size getVirtualRendererSize() const override;
  const char* typeName() const override { return "Text"; }
  void describe(NodeDescription& description) const override;

 protected:
  Text() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;

 private:
  void rebuildLabel();
  void relayout();

  std::string text_, fontFile_;
  float fontSize_ = 24;
  Color4B textColor_{255, 255, 255, 255};
  HorizontalAlignment horizontalAlignment_ = HorizontalAlignment::Left;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Top;
  Size areaSize_;
  Label* label_ = nullptr;
  // The font that failed (or "" for none at all), reported once.
  std::optional<std::string> failedFont_;
};

}  // namespace reef::ui
