// A label drawn from a digit atlas: a picture holding equally sized glyph
// cells in rows, the first cell showing `startChar` and the others the
// following characters in byte order. Used for gold counts and levels.
// The content size is (item width x length, item height); characters the
// atlas does not hold leave a blank cell.
#pragma once

#include <string>

#include "render/LabelAtlas.h"
#include "ui/Widget.h"

namespace reef::ui {

class TextAtlas : public Widget {
 public:
  static TextAtlas* create();
  static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                           int itemHeight, const std::string& startChar);
  bool init() override;

  // startChar is a one-character text ("0", ".").
  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                   const std::string& startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getCharMapFile() const { return charMapFile_; }
  int getItemWidth() const { return itemWidth_; }
  int getItemHeight() const { return itemHeight_; }
  char getStartChar() const { return startChar_; }

  const char* typeName() const override { return "TextAtlas"; }
  void describe(NodeDescription& description) const override;

 protected:
  TextAtlas() = default;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void onSizeChanged() override;

 private:
  void relayout();

  LabelAtlas* label_ = nullptr;
  std::string text_, charMapFile_;
  int itemWidth_ = 0, itemHeight_ = 0;
  char startChar_ = '0';
};

}  // namespace reef::ui
