/*
 * Turns the timeline section of a layout document into an ActionTimeline. read() takes the
 * duration and speed, hands the named frame ranges to readAnimations and the entries of the tracks
 * array to readTrack, which settles the target, the property and the keyframes in that order. A
 * value that is refused is logged and costs only the smallest part it belongs to: a keyframe, a
 * range or a track, while the rest is still read. The free functions keep no state; findPath hands
 * the route to a node back through its path parameter, and that route becomes the track's target
 * path.
 */
#include "ui/TimelineReader.h"

#include <string>
#include <vector>

#include "base/Log.h"
#include "ui/LayoutProperties.h"

namespace reef::ui {
namespace {

using Path = std::vector<std::string>;

// Gives "" for a node without a text name, so callers can compare and store the result without a
// null check. The pointer refers to text held by the JSON value and is good only as long as that
// value.
const char* nameOf(const rapidjson::Value& node) {
  auto name = node.FindMember("name");
  return name != node.MemberEnd() && name->value.IsString() ? name->value.GetString() : "";
}

// The first node (pre-order) that matches, with the path of names from the root to it.
template <typename Match>
const rapidjson::Value* findPath(const rapidjson::Value& node, const Match& match, Path& path) {
  // The starting node is tested before anything is added to path, so a match on the root leaves
  // path empty, which a track reads as the node the timeline runs on.
  if (match(node)) return &node;
  auto children = node.FindMember("children");
  if (children == node.MemberEnd() || !children->value.IsArray()) return nullptr;
  for (const rapidjson::Value& child : children->value.GetArray()) {
    if (!child.IsObject()) continue;
    // The name goes on before the descent and comes off again when that branch has no match. On
    // success the names stay, so path ends as the route to the node, without the root's own name;
    // after a failed search it is back to what the caller passed in.
    path.emplace_back(nameOf(child));
    if (const rapidjson::Value* found = findPath(child, match, path)) return found;
    path.pop_back();
  }
  return nullptr;
}

// The comparison is exact, so "Position" or "alpha" gives no property and readTrack drops the
// track. A new property needs an entry here and a case in readValue, expectedValue and
// TimelineTrack::apply.
std::optional<TimelineProperty> propertyFromName(const std::string& name) {
  if (name == "position") return TimelineProperty::Position;
  if (name == "scale") return TimelineProperty::Scale;
  if (name == "rotation") return TimelineProperty::Rotation;
  if (name == "opacity") return TimelineProperty::Opacity;
  if (name == "visible") return TimelineProperty::Visible;
  if (name == "color") return TimelineProperty::Color;
  if (name == "image") return TimelineProperty::Image;
  return std::nullopt;
}

// Reads the keyframe's value for the property; false when it has the wrong form.
bool readValue(TimelineProperty property, const rapidjson::Value& value, TimelineKeyframe& keyframe) {
  // Only the field that belongs to the property is written; the others keep their defaults, and
  // TimelineTrack::apply reads the same field for the same property.
  switch (property) {
    case TimelineProperty::Position:
      // The comma expression stores the converted vector first and then returns true.
      if (auto vector = LayoutProperties::toVec2(value)) return keyframe.vector = *vector, true;
      return false;
    case TimelineProperty::Scale:
      if (auto vector = LayoutProperties::toScale(value)) return keyframe.vector = *vector, true;
      return false;
    case TimelineProperty::Rotation:
      if (!value.IsNumber()) return false;
      keyframe.number = static_cast<float>(value.GetDouble());
      return true;
    case TimelineProperty::Opacity:
      // Both ends are allowed: 0 and 255 pass, while 256 or -1 is refused here and not clamped.
      if (!value.IsNumber() || value.GetDouble() < 0 || value.GetDouble() > 255) return false;
      keyframe.number = static_cast<float>(value.GetDouble());
      return true;
    case TimelineProperty::Visible:
      if (!value.IsBool()) return false;
      keyframe.flag = value.GetBool();
      return true;
    case TimelineProperty::Color:
      if (auto color = LayoutProperties::toColor(value)) return keyframe.color = *color, true;
      return false;
    case TimelineProperty::Image:
      if (auto picture = LayoutProperties::toPicture(value)) {
        // The name alone does not say whether it is a file or a sprite frame, so the type is kept
        // with it for the later texture load.
        keyframe.image = picture->name;
        keyframe.imageType = picture->type;
        return true;
      }
      return false;
  }
  return false;
}

// Wording for the log message when readValue refuses a value. It has to follow the forms readValue
// takes, or the message misleads whoever edits the layout.
const char* expectedValue(TimelineProperty property) {
  switch (property) {
    case TimelineProperty::Position:
      return "[x, y]";
    case TimelineProperty::Scale:
      return "a number or [x, y]";
    case TimelineProperty::Rotation:
      return "a number";
    case TimelineProperty::Opacity:
      return "0-255";
    case TimelineProperty::Visible:
      return "true or false";
    case TimelineProperty::Color:
      return "[r, g, b] or \"#rrggbb\"";
    case TimelineProperty::Image:
      return "{\"file\": ...} or {\"frame\": ...}";
  }
  return "";
}

}  // namespace

// Every path returns the timeline made at the top, so a document with no timeline or a malformed
// one still yields an object, only with less in it. Settings that are missing or refused keep what
// create() gave them.
ActionTimeline* TimelineReader::read() const {
  ActionTimeline* timeline = ActionTimeline::create();
  const rapidjson::Value* object = document_.timeline();
  if (!object) return timeline;
  const char* file = document_.fileName().c_str();
  if (!object->IsObject()) {
    REEF_LOG_ERROR("%s: \"timeline\" is not an object; no animations", file);
    return timeline;
  }
  auto duration = object->FindMember("duration");
  if (duration != object->MemberEnd()) {
    // IsInt looks at how the number was parsed, so 60 passes while 60.5, and also 60.0, is
    // refused.
    if (duration->value.IsInt() && duration->value.GetInt() >= 0) {
      timeline->setDuration(duration->value.GetInt());
    } else {
      REEF_LOG_ERROR("%s: timeline: bad \"duration\" (expected frames, 0 or more); ignored", file);
    }
  }
  auto speed = object->FindMember("speed");
  if (speed != object->MemberEnd()) {
    // Whole and fractional numbers both pass here, for example 2 or 0.5. Zero is refused along
    // with negative speeds.
    if (speed->value.IsNumber() && speed->value.GetDouble() > 0) {
      timeline->setTimeSpeed(static_cast<float>(speed->value.GetDouble()));
    } else {
      REEF_LOG_ERROR("%s: timeline: bad \"speed\" (expected a number above 0); ignored", file);
    }
  }
  auto animations = object->FindMember("animations");
  // A missing list is normal and not logged; only one of the wrong type is.
  if (animations != object->MemberEnd()) readAnimations(timeline, animations->value);
  auto tracks = object->FindMember("tracks");
  if (tracks == object->MemberEnd()) return timeline;
  if (!tracks->value.IsArray()) {
    REEF_LOG_ERROR("%s: timeline: \"tracks\" is not an array; no tracks", file);
    return timeline;
  }
  for (rapidjson::SizeType i = 0; i < tracks->value.Size(); ++i) {
    // The index goes along only so that log messages can name the entry. A track that comes back
    // empty has been logged already, and the loop goes on with the next one.
    if (std::optional<TimelineTrack> track = readTrack(tracks->value[i], i))
      timeline->addTrack(std::move(*track));
  }
  return timeline;
}

void TimelineReader::readAnimations(ActionTimeline* timeline, const rapidjson::Value& animations) const {
  const char* file = document_.fileName().c_str();
  if (!animations.IsArray()) {
    REEF_LOG_ERROR("%s: timeline: \"animations\" is not an array; no animations", file);
    return;
  }
  for (rapidjson::SizeType i = 0; i < animations.Size(); ++i) {
    const rapidjson::Value& entry = animations[i];
    auto name = entry.IsObject() ? entry.FindMember("name") : entry.MemberEnd();
    auto start = entry.IsObject() ? entry.FindMember("start") : entry.MemberEnd();
    auto end = entry.IsObject() ? entry.FindMember("end") : entry.MemberEnd();
    const bool valid = entry.IsObject() && name != entry.MemberEnd() && name->value.IsString() &&
                       start != entry.MemberEnd() && start->value.IsInt() && end != entry.MemberEnd() &&
                       end->value.IsInt() && start->value.GetInt() >= 0 &&
                       end->value.GetInt() >= start->value.GetInt();
    if (!valid) {
      REEF_LOG_ERROR("%s: timeline: animation %u is not {name, start, end} with 0 <= start <= end; skipped",
                     file, i);
      continue;
    }
    // Start and end may be equal: a range from 10 to 10 is added, one from 10 to 9 is not. Names
    // are not compared with earlier ones, so duplicates are passed on too.
    timeline->addAnimationInfo({name->value.GetString(), start->value.GetInt(), end->value.GetInt()});
  }
}

std::optional<TimelineTrack> TimelineReader::readTrack(const rapidjson::Value& track,
                                                       rapidjson::SizeType index) const {
  const char* file = document_.fileName().c_str();
  if (!track.IsObject()) {
    REEF_LOG_ERROR("%s: timeline: track %u is not an object; skipped", file, index);
    return std::nullopt;
  }
  const rapidjson::Value& root = document_.root();
  Path path;
  std::string targetName;
  auto target = track.FindMember("target");
  auto actionTag = track.FindMember("actionTag");
  // "target" wins when both keys are present, and a "target" of the wrong type drops the track
  // without trying "actionTag". With neither key, path and targetName stay empty and the track
  // drives the node the timeline runs on.
  if (target != track.MemberEnd()) {
    if (!target->value.IsString()) {
      REEF_LOG_ERROR("%s: timeline: track %u: \"target\" is not a text; skipped", file, index);
      return std::nullopt;
    }
    const std::string text = target->value.GetString();
    // A slash marks the text as a route from the root, which is taken as written and not checked
    // against the layout. Text without one is a single name that is searched for.
    if (text.find('/') != std::string::npos) {
      // An explicit path of names.
      size_t begin = 0;
      // Splits at slashes and drops empty parts. For "panel//icon" the first pass stores "panel"
      // and moves begin to 6, the second finds a slash at 6 and stores nothing, and the third
      // stores "icon" and moves begin to 12, past the size of 11.
      while (begin <= text.size()) {
        // The minimum turns "no further slash" into the end of the text. Without it, adding 1 to
        // npos would wrap begin to 0 and the loop would start over.
        const size_t slash = std::min(text.find('/', begin), text.size());
        if (slash > begin) path.push_back(text.substr(begin, slash - begin));
        begin = slash + 1;
      }
      // Text made of slashes alone leaves no parts, so it ends up like a track without a target.
      targetName = path.empty() ? "" : path.back();
    } else {
      targetName = text;
      // A node of a nested layout is not in this file; it is found by name when the timeline runs.
      if (!findPath(
              root, [&](const rapidjson::Value& node) { return text == nameOf(node); }, path)) {
        // The failed search left path empty, and an empty path would resolve to the root itself.
        // With the single name, resolveTarget tries a direct child first and then searches the
        // descendants by targetName.
        path = {text};
      }
    }
  } else if (actionTag != track.MemberEnd()) {
    if (!actionTag->value.IsInt()) {
      REEF_LOG_ERROR("%s: timeline: track %u: \"actionTag\" is not an integer; skipped", file, index);
      return std::nullopt;
    }
    const int tag = actionTag->value.GetInt();
    // Nodes without an integer "actionTag" never match, not even for tag 0.
    auto hasTag = [tag](const rapidjson::Value& node) {
      auto member = node.FindMember("actionTag");
      return member != node.MemberEnd() && member->value.IsInt() && member->value.GetInt() == tag;
    };
    const rapidjson::Value* node = findPath(root, hasTag, path);
    // Unlike an unknown name, an unknown tag ends the track: the later search goes by name, and
    // there is no node here to take a name from.
    if (!node) {
      REEF_LOG_ERROR("%s: timeline: track %u: no node has action tag %d; skipped", file, index, tag);
      return std::nullopt;
    }
    // The name serves as the fallback when the path fails at run time. A node without a name gives
    // "", which switches that fallback off.
    targetName = nameOf(*node);
  }

  auto propertyMember = track.FindMember("property");
  std::optional<TimelineProperty> property;
  // A missing property, one that is not text and an unknown name all leave the optional empty, so
  // the one check below covers the three cases.
  if (propertyMember != track.MemberEnd() && propertyMember->value.IsString()) {
    property = propertyFromName(propertyMember->value.GetString());
  }
  if (!property) {
    REEF_LOG_ERROR(
        "%s: timeline: track %u (target '%s'): \"property\" must be one of position, scale, "
        "rotation, opacity, visible, color, image; skipped",
        file, index, targetName.c_str());
    return std::nullopt;
  }
  auto keyframesMember = track.FindMember("keyframes");
  if (keyframesMember == track.MemberEnd() || !keyframesMember->value.IsArray()) {
    REEF_LOG_ERROR("%s: timeline: track %u (target '%s'): no \"keyframes\" array; skipped", file, index,
                   targetName.c_str());
    return std::nullopt;
  }
  std::vector<TimelineKeyframe> keyframes;
  const rapidjson::Value& list = keyframesMember->value;
  // The entries may come in any frame order, because the TimelineTrack constructor sorts them. A
  // refused entry leaves no gap to fill: its neighbours are simply interpolated across it.
  for (rapidjson::SizeType k = 0; k < list.Size(); ++k) {
    const rapidjson::Value& entry = list[k];
    TimelineKeyframe keyframe;
    auto frame = entry.IsObject() ? entry.FindMember("frame") : entry.MemberEnd();
    auto value = entry.IsObject() ? entry.FindMember("value") : entry.MemberEnd();
    if (!entry.IsObject() || frame == entry.MemberEnd() || !frame->value.IsInt() ||
        frame->value.GetInt() < 0 || value == entry.MemberEnd()) {
      REEF_LOG_ERROR(
          "%s: timeline: track %u (target '%s'): keyframe %u needs \"frame\" (0 or more) and "
          "\"value\"; skipped",
          file, index, targetName.c_str(), k);
      continue;
    }
    keyframe.frame = frame->value.GetInt();
    if (!readValue(*property, value->value, keyframe)) {
      REEF_LOG_ERROR(
          "%s: timeline: track %u (target '%s'): keyframe %u: bad \"value\" (expected %s); skipped", file,
          index, targetName.c_str(), k, expectedValue(*property));
      continue;
    }
    auto easing = entry.FindMember("easing");
    if (easing != entry.MemberEnd()) {
      // A bad easing does not cost the keyframe: it keeps the Linear default of TimelineKeyframe,
      // and the value is still used.
      std::optional<EasingCurve> curve =
          easing->value.IsString() ? easingCurveFromName(easing->value.GetString()) : std::nullopt;
      if (curve) {
        keyframe.easing = *curve;
      } else {
        REEF_LOG_ERROR("%s: timeline: track %u (target '%s'): keyframe %u: unknown \"easing\"; linear used",
                       file, index, targetName.c_str(), k);
      }
    }
    keyframes.push_back(std::move(keyframe));
  }
  // Reached with an empty array as well as when all entries were refused. A track that gets past
  // this point has at least one keyframe to show.
  if (keyframes.empty()) {
    REEF_LOG_ERROR("%s: timeline: track %u (target '%s'): no usable keyframes; skipped", file, index,
                   targetName.c_str());
    return std::nullopt;
  }
  return TimelineTrack(std::move(path), std::move(targetName), *property, std::move(keyframes));
}

}  // namespace reef::ui
