/*
 * Turns a JSON list of parts into a map from part name to picture, offsets and sheet rectangle,
 * and makes sprites from that map on request. Load has to run first, because part and AddPart read
 * only what it stored. The pointers that part returns lead into the map, so they end with the next
 * Load, which clears it.
 */
#include "BoardDemoHeroine.h"

#include <rapidjson/document.h>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/Sprite.h"

namespace {

constexpr const char* kPartsFile = "res/person/heroine.parts.json";
constexpr const char* kRole = "0";

// Leaves x and y untouched when it returns false. Elements after the second are ignored.
bool readPair(const rapidjson::Value& object, const char* key, float& x, float& y) {
  auto member = object.FindMember(key);
  if (member == object.MemberEnd() || !member->value.IsArray() || member->value.Size() < 2) return false;
  const auto& pair = member->value;
  if (!pair[0].IsNumber() || !pair[1].IsNumber()) return false;
  x = pair[0].GetFloat();
  y = pair[1].GetFloat();
  return true;
}

}  // namespace

bool BoardDemoHeroine::Load() {
  parts_.clear();
  const auto text = reef::FileUtils::instance().readText(kPartsFile);
  rapidjson::Document document;
  if (!text || document.Parse(text->c_str(), text->size()).HasParseError() || !document.IsObject() ||
      !document.HasMember("parts") || !document["parts"].IsObject()) {
    REEF_LOG_ERROR("BoardDemo: cannot read the heroine's parts from \"%s\"", kPartsFile);
    return false;
  }
  for (const auto& entry : document["parts"].GetObject()) {
    const rapidjson::Value& value = entry.value;
    Part part;
    float x = 0, y = 0, w = 0, h = 0;
    // An entry without a usable offset is skipped, and the load still succeeds.
    if (!value.IsObject() || !readPair(value, "offset", x, y)) continue;
    part.offset = {x, y};
    if (readPair(value, "mirror_offset", x, y)) part.mirrorOffset = reef::Vec2(x, y);
    if (value.HasMember("rect") && value["rect"].IsArray() && value["rect"].Size() == 4) {
      const auto& rect = value["rect"];
      x = rect[0].GetFloat(), y = rect[1].GetFloat(), w = rect[2].GetFloat(), h = rect[3].GetFloat();
      part.sheetRect = {x, y, w, h};
    }
    if (value.HasMember("images") && value["images"].IsObject() && value["images"].HasMember(kRole) &&
        value["images"][kRole].IsString()) {
      part.image = value["images"][kRole].GetString();
    }
    // emplace keeps the first of two entries that share a name.
    parts_.emplace(entry.name.GetString(), std::move(part));
  }
  return true;
}

const BoardDemoHeroine::Part* BoardDemoHeroine::part(const std::string& name) const {
  auto it = parts_.find(name);
  return it == parts_.end() ? nullptr : &it->second;
}

bool BoardDemoHeroine::AddPart(reef::Node* parent, const std::string& name, int z) const {
  const Part* found = part(name);
  // An entry without a string for role "0" was stored with an empty image and is refused here.
  if (!found || found->image.empty()) return false;
  reef::Sprite* sprite = reef::Sprite::create(found->image);
  if (!sprite) return false;
  sprite->setPosition(found->offset);
  parent->addChild(sprite, z, name);
  if (found->mirrorOffset) {
    // The mirror sprite is extra: if it cannot be made, the part still counts as added.
    if (reef::Sprite* mirror = reef::Sprite::create(found->image)) {
      mirror->setPosition(*found->mirrorOffset);
      parent->addChild(mirror, z, name + "_mirror");
    }
  }
  return true;
}
