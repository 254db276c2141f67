// A widget that shows one picture: a file or a sprite frame, drawn at its own
// size (the widget's content size follows the picture) or, with scale 9 on
// or content adaptation off, stretched over the widget's content size (scale
// 9 keeps the corners given by the cap insets unstretched). Not
// touch-enabled by default.
#pragma once

#include <string>

#include "ui/PictureNode.h"
#include "ui/Widget.h"

namespace reef::ui {

class ImageView : public Widget {
 public:
  static ImageView* create();
  // None when the widget cannot be made; a missing picture logs one error
  // line and leaves an empty image.
  static ImageView* create(const std::string& file, TextureResType type = TextureResType::File);
  bool init() override;

  // A picture that fails to load logs one error line and keeps the old one.
  void loadTexture(const std::string& file, TextureResType type = TextureResType::File);
  // The file or frame name shown (empty for none).
  const std::string& getRenderFile() const { return file_; }
  TextureResType getRenderResType() const { return resType_; }

  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  // The stretchable centre in picture pixels from the top-left (see PictureNode).
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }
  // True (the default): the content size follows the picture.
  void ignoreContentAdaptWithSize(bool ignore);
  bool isIgnoreContentAdaptWithSize() const { return adaptToPicture_; }

  Size getVirtualRendererSize() const override;
  const char* typeName() const override { return "ImageView"; }
  void describe(NodeDescription& description) const override;

 protected:
  ImageView() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;

 private:
  bool followsPicture() const { return adaptToPicture_ && !scale9Enabled_; }

  std::string file_;
  TextureResType resType_ = TextureResType::File;
  PictureNode* picture_ = nullptr;
  bool scale9Enabled_ = false;
  bool adaptToPicture_ = true;
  Rect capInsets_;
};

}  // namespace reef::ui
