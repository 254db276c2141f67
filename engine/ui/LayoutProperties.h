// Read access to one object of a layout file (a node, a background, a
// title...) that reports bad values: every getter gives none when the key is
// absent (silently) or when its value has the wrong form (after one error
// line naming the file, the node and the key). Node factories registered
// with the layout loader read their own properties through it.
#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>

#include "base/Math.h"
#include "ui/Widget.h"

namespace reef::ui {

// A picture named in a layout file: {"file": ...}, {"frame": ...} or a plain
// text (a file).
struct LayoutPicture {
  std::string name;
  TextureResType type = TextureResType::File;
};

class LayoutProperties {
 public:
  LayoutProperties(const std::string& fileName, const std::string& nodeName, const rapidjson::Value& object);

  const std::string& fileName() const { return fileName_; }
  const std::string& nodeName() const { return nodeName_; }
  bool has(const char* key) const;

  std::optional<std::string> text(const char* key) const;
  std::optional<double> number(const char* key) const;
  std::optional<int> integer(const char* key) const;
  std::optional<bool> flag(const char* key) const;
  // [x, y]
  std::optional<Vec2> vec2(const char* key) const;
  // A number n (n, n) or [x, y].
  std::optional<Vec2> scale(const char* key) const;
  // [width, height], both zero or more.
  std::optional<Size> size(const char* key) const;
  // [x, y, width, height]
  std::optional<Rect> rect(const char* key) const;
  // [r, g, b] with 0-255 each, or "#rrggbb".
  std::optional<Color3B> color(const char* key) const;
  // [r, g, b, a] or [r, g, b] (opaque) or "#rrggbb" / "#rrggbbaa".
  std::optional<Color4B> color4(const char* key) const;
  // 0-255
  std::optional<uint8_t> opacity(const char* key) const;
  std::optional<LayoutPicture> picture(const char* key) const;
  // A nested object, reported under the same node.
  std::optional<LayoutProperties> object(const char* key) const;

  // Logs "<file>: node '<name>': <message>" at error priority.
  void error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // Reads a value of the same forms from any JSON value (timeline keyframes).
  static std::optional<Vec2> toVec2(const rapidjson::Value& value);
  static std::optional<Vec2> toScale(const rapidjson::Value& value);
  static std::optional<Color3B> toColor(const rapidjson::Value& value);
  static std::optional<LayoutPicture> toPicture(const rapidjson::Value& value);

 private:
  const rapidjson::Value* find(const char* key) const;
  void badValue(const char* key, const char* expected) const;

  std::string fileName_;
  std::string nodeName_;
  const rapidjson::Value* object_;
};

}  // namespace reef::ui
