/*
 * Turns the members of one JSON object into typed values. A getter looks its key up with find,
 * gives none in silence when the key is missing, and otherwise passes the value to a converter,
 * logging through badValue if the value is refused. The converters log nothing, so the static ones
 * also serve values that have no key to report. A refused value never stops the reading: the
 * caller gets none and goes on.
 */
#include "ui/LayoutProperties.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "base/Log.h"

namespace reef::ui {
namespace {

// Accepts integer and fractional JSON numbers alike. NaN and infinities are refused, so the range
// checks of the callers work on real numbers.
std::optional<float> finiteNumber(const rapidjson::Value& value) {
  if (!value.IsNumber()) return std::nullopt;
  const double number = value.GetDouble();
  if (!std::isfinite(number)) return std::nullopt;
  return static_cast<float>(number);
}

// Numbers of a JSON array of exactly `count` elements.
bool readNumbers(const rapidjson::Value& value, float* out, rapidjson::SizeType count) {
  // A longer array is refused as well as a shorter one, so extra elements are reported instead of
  // being dropped.
  if (!value.IsArray() || value.Size() != count) return false;
  for (rapidjson::SizeType i = 0; i < count; ++i) {
    std::optional<float> number = finiteNumber(value[i]);
    if (!number) return false;
    // Elements before a bad one are already written when the function fails, so `out` may be used
    // only after a true result.
    out[i] = *number;
  }
  return true;
}

// The range is tested before rounding: 127.5 gives 128, but 255.2 and -0.2 are refused although
// they would round to a valid byte. NaN would pass both comparisons, so callers filter with
// finiteNumber first.
std::optional<uint8_t> toByte(float value) {
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<uint8_t>(std::lround(value));
}

// Gives 0-15 for a digit in either case ('c' is 12) and -1 for any other character.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color4B> parseHexColor(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts opaque and keeps that value when the text has only six digits.
  uint8_t channels[4] = {0, 0, 0, 255};
  // The bound follows from the length: 7 characters give three rounds and 9 give four. "#ff8000"
  // becomes 255, 128, 0 with alpha 255.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = hexDigit(text[1 + i * 2]);
    const int low = hexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return Color4B(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<Color4B> toColor4(const rapidjson::Value& value) {
  if (value.IsString()) return parseHexColor(value.GetString());
  if (!value.IsArray() || (value.Size() != 3 && value.Size() != 4)) return std::nullopt;
  // For three numbers readNumbers leaves the fourth entry alone, so the colour is opaque.
  float numbers[4] = {0, 0, 0, 255};
  if (!readNumbers(value, numbers, value.Size())) return std::nullopt;
  uint8_t channels[4];
  for (int i = 0; i < 4; ++i) {
    std::optional<uint8_t> channel = toByte(numbers[i]);
    if (!channel) return std::nullopt;
    channels[i] = *channel;
  }
  return Color4B(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

// Copies both names but keeps only the address of the JSON object, so the parsed document must
// outlive this reader and stay unchanged meanwhile.
LayoutProperties::LayoutProperties(const std::string& fileName, const std::string& nodeName,
                                   const rapidjson::Value& object)
    : fileName_(fileName), nodeName_(nodeName), object_(&object) {}

const rapidjson::Value* LayoutProperties::find(const char* key) const {
  // FindMember may be called only on an object, so any other value is treated as having no
  // members.
  if (!object_->IsObject()) return nullptr;
  auto member = object_->FindMember(key);
  return member == object_->MemberEnd() ? nullptr : &member->value;
}

bool LayoutProperties::has(const char* key) const { return find(key) != nullptr; }

void LayoutProperties::error(const char* format, ...) const {
  char message[512];
  va_list args;
  va_start(args, format);
  // Cuts a message that does not fit and still ends it with a zero, so long keys or texts cannot
  // overrun the buffer.
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // The finished message goes in as an argument, not as the format, so percent signs that came
  // from the file are printed as they are.
  REEF_LOG_ERROR("%s: node '%s': %s", fileName_.c_str(), nodeName_.c_str(), message);
}

void LayoutProperties::badValue(const char* key, const char* expected) const {
  error("bad \"%s\" (expected %s); ignored", key, expected);
}

std::optional<std::string> LayoutProperties::text(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  if (!value->IsString()) {
    badValue(key, "a text");
    return std::nullopt;
  }
  // Passing the length keeps a text that contains zero characters whole.
  return std::string(value->GetString(), value->GetStringLength());
}

std::optional<double> LayoutProperties::number(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  // Used only as a test of form; the converted float is dropped.
  std::optional<float> result = finiteNumber(*value);
  if (!result) {
    badValue(key, "a number");
    return std::nullopt;
  }
  // Read again as a double to keep the full precision: 16777217 would come back as 16777216 from
  // the float.
  return value->GetDouble();
}

std::optional<int> LayoutProperties::integer(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  // Holds only for whole numbers that fit an int, so 3.0 and 3000000000 are both reported as bad.
  if (!value->IsInt()) {
    badValue(key, "an integer");
    return std::nullopt;
  }
  return value->GetInt();
}

std::optional<bool> LayoutProperties::flag(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  if (!value->IsBool()) {
    badValue(key, "true or false");
    return std::nullopt;
  }
  return value->GetBool();
}

std::optional<Vec2> LayoutProperties::vec2(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<Vec2> result = toVec2(*value);
  if (!result) badValue(key, "[x, y]");
  return result;
}

std::optional<Vec2> LayoutProperties::scale(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<Vec2> result = toScale(*value);
  if (!result) badValue(key, "a number or [x, y]");
  return result;
}

std::optional<Size> LayoutProperties::size(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  float numbers[2];
  // The order of the tests matters: `numbers` is uninitialised until readNumbers succeeds, and the
  // short circuit keeps the sign tests from reading it before that.
  if (!readNumbers(*value, numbers, 2) || numbers[0] < 0 || numbers[1] < 0) {
    badValue(key, "[width, height], not negative");
    return std::nullopt;
  }
  return Size(numbers[0], numbers[1]);
}

std::optional<Rect> LayoutProperties::rect(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  float numbers[4];
  // Only the width and the height must not be negative; the origin may be.
  if (!readNumbers(*value, numbers, 4) || numbers[2] < 0 || numbers[3] < 0) {
    badValue(key, "[x, y, width, height]");
    return std::nullopt;
  }
  return Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::optional<Color3B> LayoutProperties::color(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<Color3B> result = toColor(*value);
  if (!result) badValue(key, "[r, g, b] with 0-255 or \"#rrggbb\"");
  return result;
}

std::optional<Color4B> LayoutProperties::color4(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<Color4B> result = toColor4(*value);
  if (!result) badValue(key, "[r, g, b, a] with 0-255 or \"#rrggbbaa\"");
  return result;
}

std::optional<uint8_t> LayoutProperties::opacity(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<float> number = finiteNumber(*value);
  // A value that is no number and a number out of range both end as none here, so one message
  // covers the two cases.
  std::optional<uint8_t> result = number ? toByte(*number) : std::nullopt;
  if (!result) badValue(key, "0-255");
  return result;
}

std::optional<LayoutPicture> LayoutProperties::picture(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  std::optional<LayoutPicture> result = toPicture(*value);
  if (!result) badValue(key, "{\"file\": ...} or {\"frame\": ...}");
  return result;
}

std::optional<LayoutProperties> LayoutProperties::object(const char* key) const {
  const rapidjson::Value* value = find(key);
  if (!value) return std::nullopt;
  if (!value->IsObject()) {
    badValue(key, "an object");
    return std::nullopt;
  }
  // The nested reader points into the same document and so has the same lifetime limit. Its
  // messages name the inner key alone, without the key of the enclosing object.
  return LayoutProperties(fileName_, nodeName_, *value);
}

std::optional<Vec2> LayoutProperties::toVec2(const rapidjson::Value& value) {
  float numbers[2];
  if (!readNumbers(value, numbers, 2)) return std::nullopt;
  return Vec2(numbers[0], numbers[1]);
}

std::optional<Vec2> LayoutProperties::toScale(const rapidjson::Value& value) {
  // A plain number is tried first, so 2 gives (2, 2); everything else must be a pair.
  if (std::optional<float> uniform = finiteNumber(value)) return Vec2(*uniform, *uniform);
  return toVec2(value);
}

std::optional<Color3B> LayoutProperties::toColor(const rapidjson::Value& value) {
  // toColor4 would also take a fourth number or two more hex digits. Both are refused here,
  // because dropping the alpha silently would hide a mistake in the file.
  if (value.IsArray() && value.Size() != 3) return std::nullopt;
  if (value.IsString() && value.GetStringLength() != 7) return std::nullopt;
  std::optional<Color4B> color = toColor4(value);
  if (!color) return std::nullopt;
  return Color3B{color->r, color->g, color->b};
}

std::optional<LayoutPicture> LayoutProperties::toPicture(const rapidjson::Value& value) {
  if (value.IsString()) return LayoutPicture{value.GetString(), TextureResType::File};
  // Exactly one member is required, so an object with both "file" and "frame" is refused instead
  // of one of them being picked.
  if (!value.IsObject() || value.MemberCount() != 1) return std::nullopt;
  const auto& member = *value.MemberBegin();
  if (!member.value.IsString()) return std::nullopt;
  const std::string kind = member.name.GetString();
  if (kind == "file") return LayoutPicture{member.value.GetString(), TextureResType::File};
  if (kind == "frame") return LayoutPicture{member.value.GetString(), TextureResType::Frame};
  return std::nullopt;
}

}  // namespace reef::ui
