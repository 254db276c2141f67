/*
 * Builds a SkeletonData from skeleton JSON and an atlas. load fetches both from disk and passes
 * them to parse, which checks the JSON syntax and lets a Reader fill the data section by section.
 * Names in the file are resolved to indices or pointers as they are met, so each section relies on
 * those read before it. Problems are recorded rather than thrown: the first one is kept, the
 * reading methods return early, and parse logs one line and drops the half-filled data. Callers
 * get either a completely read skeleton or nullptr.
 */
#include "anim/SkeletonJson.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "anim/BoneTimeline.h"
#include "anim/BoundingBoxAttachment.h"
#include "anim/DrawOrderTimeline.h"
#include "anim/RegionAttachment.h"
#include "anim/SlotAttachmentTimeline.h"
#include "anim/SlotColorTimeline.h"
#include "base/FileUtils.h"
#include "base/JsonText.h"
#include "base/Log.h"

namespace reef {
namespace {

using rapidjson::Value;

// In seconds. The test is strict and lets 0 through: durations of 0 and 0.001 pass, 0.0005 fails.
constexpr float kMinAnimationDuration = 0.001f;

// Reads one document; the first problem found stops the reading and is kept
// for the single error line.
class Reader {
 public:
  // Fills `data` in place, so after a failure it holds whatever was read up to then. `scale`
  // multiplies lengths and positions; angles, scale factors and times are left as the file gives
  // them.
  Reader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

  // An empty message is the success state, so fail() must be given a non-empty text.
  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }

  // The order follows the references: slots name bones, skins name slots and atlas regions, setup
  // attachments need the skins, and animations name bones, slots, attachments and events. Moving a
  // step ahead of what it refers to would make valid files fail as unknown names.
  void read(const Value& root) {
    if (!root.IsObject()) return fail("the document is not an object");
    readBones(root);
    if (ok()) readSlots(root);
    if (ok()) readSkins(root);
    if (ok()) checkSetupAttachments();
    if (ok()) readEvents(root);
    if (ok()) readAnimations(root);
  }

 private:
  // Keeps the first message, because later ones are often just consequences: a missing name, for
  // example, also makes the lookup after it fail. It does not stop the caller, which must return
  // or check ok() itself.
  void fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }

  // The member `key` when present and of the right kind; nullptr when absent
  // (and a failure when present but of the wrong kind).
  const Value* member(const Value& object, const char* key, bool (Value::*isKind)() const, const char* kind) {
    const auto found = object.FindMember(key);
    // A JSON null counts as absent, so the caller's fallback applies and no problem is recorded.
    if (found == object.MemberEnd() || found->value.IsNull()) return nullptr;
    if (!(found->value.*isKind)()) {
      fail(std::string("\"") + key + "\" must be " + kind + context_);
      return nullptr;
    }
    return &found->value;
  }

  // A problem also yields the fallback, so callers can read several members in a row and check
  // ok() once before they keep the result.
  float number(const Value& object, const char* key, float fallback) {
    const Value* value = member(object, key, &Value::IsNumber, "a number");
    if (!value) return fallback;
    // JSON numbers may exceed the float range: 1e39 becomes infinity here and is refused, before
    // it can spread through the transforms.
    if (!std::isfinite(value->GetFloat())) {
      fail(std::string("\"") + key + "\" is too large" + context_);
      return fallback;
    }
    return value->GetFloat();
  }

  // Needs a number written as an integer that fits an int; 3.0 is refused, because rapidjson
  // stores it as a double.
  int integer(const Value& object, const char* key, int fallback) {
    const Value* value = member(object, key, &Value::IsInt, "an integer");
    return value ? value->GetInt() : fallback;
  }

  std::string text(const Value& object, const char* key, const std::string& fallback) {
    const Value* value = member(object, key, &Value::IsString, "a text");
    return value ? std::string(value->GetString(), value->GetStringLength()) : fallback;
  }

  std::string requiredText(const Value& object, const char* key) {
    const Value* value = member(object, key, &Value::IsString, "a text");
    // A member of the wrong kind lands here too, but member() has already recorded that problem
    // and it stands. An empty string counts as present.
    if (!value) {
      fail(std::string("missing \"") + key + "\"" + context_);
      return {};
    }
    return value->GetString();
  }

  // Reads RRGGBBAA or RRGGBB hex digits into channels from 0 to 1; an absent member gives opaque
  // white.
  Color4F color(const Value& object, const char* key) {
    const std::string hex = text(object, key, "ffffffff");
    char* end = nullptr;
    const unsigned long rgba = std::strtoul(hex.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use, so anything but the terminator at `end`
    // means that part of the text was not read as a number.
    if ((hex.size() != 8 && hex.size() != 6) || *end != '\0') {
      fail("colour \"" + hex + "\" is not RRGGBBAA" + context_);
      return {};
    }
    // Six digits get a full alpha byte: "ff8000" becomes 0xff8000ff, which is red 1, green 128/255
    // (about 0.5), blue 0 and alpha 1.
    const unsigned long full = hex.size() == 6 ? (rgba << 8) | 0xFF : rgba;
    return {((full >> 24) & 0xFF) / 255.0f, ((full >> 16) & 0xFF) / 255.0f, ((full >> 8) & 0xFF) / 255.0f,
            (full & 0xFF) / 255.0f};
  }

  // Parents are looked up among the bones already stored, so a parent must stand earlier in the
  // file. This rules out cycles and means that a walk in index order meets each parent before its
  // children.
  void readBones(const Value& root) {
    const Value* bones = member(root, "bones", &Value::IsArray, "an array");
    if (!bones || bones->Empty()) return fail("a skeleton needs at least one bone");
    for (const Value& entry : bones->GetArray()) {
      if (!entry.IsObject()) return fail("every bone must be an object");
      BoneData bone;
      bone.name = requiredText(entry, "name");
      context_ = " in bone \"" + bone.name + "\"";
      // The index is the position the bone takes when it is pushed at the end of this pass; slots,
      // child bones and timelines refer to it by this number.
      bone.index = static_cast<int>(data_.bones.size());
      if (data_.findBoneIndex(bone.name) >= 0) return fail("duplicate bone \"" + bone.name + "\"");
      const std::string parent = text(entry, "parent", "");
      if (!parent.empty()) {
        bone.parent = data_.findBoneIndex(parent);
        if (bone.parent < 0) return fail("unknown parent bone \"" + parent + "\"" + context_);
      } else if (!data_.bones.empty()) {
        // The first bone cannot name a parent either, since none is stored yet, so the skeleton
        // has exactly one root, at index 0.
        return fail("only the first bone may have no parent" + context_);
      }
      // With a scale of 0.5 a length of 40 becomes 20. Rotation and the two scale factors are not
      // distances and stay unscaled.
      bone.length = number(entry, "length", 0) * scale_;
      bone.x = number(entry, "x", 0) * scale_;
      bone.y = number(entry, "y", 0) * scale_;
      bone.rotation = number(entry, "rotation", 0);
      bone.scaleX = number(entry, "scaleX", 1);
      bone.scaleY = number(entry, "scaleY", 1);
      // Covers all the reads above, which return fallbacks on a problem; without it a bone with
      // made-up values would be stored.
      if (!ok()) return;
      data_.bones.push_back(std::move(bone));
    }
    // Problems reported from here on would otherwise name the last bone as their place.
    context_.clear();
  }

  // Slots are optional, unlike bones. Each gets its array position as its index, which the skins,
  // timelines and draw orders then use.
  void readSlots(const Value& root) {
    const Value* slots = member(root, "slots", &Value::IsArray, "an array");
    if (!slots) return;
    for (const Value& entry : slots->GetArray()) {
      if (!entry.IsObject()) return fail("every slot must be an object");
      SlotData slot;
      slot.name = requiredText(entry, "name");
      context_ = " in slot \"" + slot.name + "\"";
      slot.index = static_cast<int>(data_.slots.size());
      if (data_.findSlotIndex(slot.name) >= 0) return fail("duplicate slot \"" + slot.name + "\"");
      const std::string bone = requiredText(entry, "bone");
      slot.bone = data_.findBoneIndex(bone);
      // After an earlier problem slot.bone may still be -1 here; the check before push_back keeps
      // such a slot out of the data.
      if (ok() && slot.bone < 0) return fail("unknown bone \"" + bone + "\"" + context_);
      // The name cannot be checked yet, as the skins are read later; checkSetupAttachments does
      // it.
      slot.attachment = text(entry, "attachment", "");
      slot.color = color(entry, "color");
      const std::string blend = text(entry, "blend", "normal");
      if (blend == "normal")
        slot.blend = BlendMode::Normal;
      else if (blend == "additive")
        slot.blend = BlendMode::Additive;
      else if (blend == "multiply")
        slot.blend = BlendMode::Multiply;
      else if (blend == "screen")
        slot.blend = BlendMode::Screen;
      else
        fail("unknown blend \"" + blend + "\"" + context_);
      if (!ok()) return;
      data_.slots.push_back(std::move(slot));
    }
    context_.clear();
  }

  // Returns nullptr only after recording a problem, so the caller can simply return. `name` is the
  // attachment's key in the skin, and an entry without a type is a region.
  std::unique_ptr<Attachment> readAttachment(const std::string& name, const Value& entry) {
    const std::string type = text(entry, "type", "region");
    if (type == "boundingbox") {
      const Value* vertices = member(entry, "vertices", &Value::IsArray, "an array");
      // The list is flat, x then y for each point, so 6 coordinates make the smallest polygon, a
      // triangle. The even count also keeps the [i + 1] reads below inside the list.
      if (!vertices || vertices->Size() < 6 || vertices->Size() % 2 != 0) {
        fail("a bounding box needs an even list of at least 6 coordinates" + context_);
        return nullptr;
      }
      std::vector<Vec2> points;
      for (rapidjson::SizeType i = 0; i < vertices->Size(); i += 2) {
        // The kind is tested before GetFloat, which rapidjson allows on numbers only.
        if (!(*vertices)[i].IsNumber() || !(*vertices)[i + 1].IsNumber() ||
            !std::isfinite((*vertices)[i].GetFloat()) || !std::isfinite((*vertices)[i + 1].GetFloat())) {
          fail("bounding-box vertices must be numbers" + context_);
          return nullptr;
        }
        // With a scale of 0.5 the pair 10, 20 becomes the point (5, 10).
        points.push_back(Vec2((*vertices)[i].GetFloat(), (*vertices)[i + 1].GetFloat()) * scale_);
      }
      return std::make_unique<BoundingBoxAttachment>(name, std::move(points));
    }
    if (type != "region") {
      fail("unknown attachment type \"" + type + "\"" + context_);
      return nullptr;
    }
    // "region" lets an attachment show a picture of another name, so several attachments can share
    // one; without it the attachment's own name is looked up.
    const std::string regionName = text(entry, "region", name);
    // RegionAttachment keeps a pointer to this region, so the atlas must live as long as the skins
    // and must not be changed or replaced after loading. Both belong to the same SkeletonData.
    const AtlasRegion* region = data_.atlas->findRegion(regionName);
    if (!region) {
      fail("the atlas has no region \"" + regionName + "\"" + context_);
      return nullptr;
    }
    RegionAttachment::Placement placement;
    placement.x = number(entry, "x", 0) * scale_;
    placement.y = number(entry, "y", 0) * scale_;
    placement.rotation = number(entry, "rotation", 0);
    placement.scaleX = number(entry, "scaleX", 1);
    placement.scaleY = number(entry, "scaleY", 1);
    // The fallback of -1 stays negative under a positive scale (-1 * 0.5 = -0.5), so the test
    // below catches a missing size as well as a negative one. A size of 0 is accepted.
    placement.width = number(entry, "width", -1) * scale_;
    placement.height = number(entry, "height", -1) * scale_;
    if (ok() && (placement.width < 0 || placement.height < 0)) {
      fail("a region attachment needs its width and height" + context_);
    }
    const Color4F tint = color(entry, "color");
    if (!ok()) return nullptr;
    return std::make_unique<RegionAttachment>(name, *region, placement, tint);
  }

  // Walks three nested objects: skin name, slot name, attachment name. A skin joins the data only
  // once all its attachments have been read.
  void readSkins(const Value& root) {
    const Value* skins = member(root, "skins", &Value::IsObject, "an object");
    if (!skins) return;
    for (const auto& skinEntry : skins->GetObject()) {
      auto skin = std::make_unique<Skin>(skinEntry.name.GetString());
      if (!skinEntry.value.IsObject()) return fail("skin \"" + skin->name() + "\" must be an object");
      for (const auto& slotEntry : skinEntry.value.GetObject()) {
        const std::string slotName = slotEntry.name.GetString();
        const int slot = data_.findSlotIndex(slotName);
        if (slot < 0) return fail("unknown slot \"" + slotName + "\" in skin \"" + skin->name() + "\"");
        if (!slotEntry.value.IsObject()) return fail("slot \"" + slotName + "\" of a skin must be an object");
        for (const auto& attachmentEntry : slotEntry.value.GetObject()) {
          const std::string name = attachmentEntry.name.GetString();
          context_ = " in attachment \"" + name + "\" of slot \"" + slotName + "\"";
          if (!attachmentEntry.value.IsObject()) return fail("an attachment must be an object" + context_);
          auto attachment = readAttachment(name, attachmentEntry.value);
          if (!attachment) return;
          // The skin takes ownership and files the attachment under the slot's index, so the same
          // attachment name can be used in different slots.
          skin->add(slot, std::move(attachment));
        }
      }
      data_.skins.push_back(std::move(skin));
    }
    context_.clear();
  }

  // Runs after readSkins because slots are read before the attachments they name. Messages name
  // the slot themselves, as context_ is empty by now.
  void checkSetupAttachments() {
    for (const SlotData& slot : data_.slots) {
      if (!slot.attachment.empty() && !attachmentExists(slot.index, slot.attachment)) {
        return fail("unknown attachment \"" + slot.attachment + "\" in slot \"" + slot.name + "\"");
      }
    }
  }

  // The values read here are defaults: readEventKeys uses them for whatever an animation's event
  // key leaves out.
  void readEvents(const Value& root) {
    const Value* events = member(root, "events", &Value::IsObject, "an object");
    if (!events) return;
    for (const auto& entry : events->GetObject()) {
      auto event = std::make_unique<EventData>();
      event->name = entry.name.GetString();
      context_ = " in event \"" + event->name + "\"";
      if (!entry.value.IsObject()) return fail("an event must be an object" + context_);
      event->intValue = integer(entry.value, "int", 0);
      event->floatValue = number(entry.value, "float", 0);
      event->stringValue = text(entry.value, "string", "");
      // Each event has its own allocation, so its address stays the same while this vector grows;
      // event keys are built from such pointers.
      data_.events.push_back(std::move(event));
    }
    context_.clear();
  }

  // Reads the keys' time and curve; `values` reads the rest of each key.
  template <int N, typename ReadValues>
  void readCurveKeys(const Value& keys, KeyframeCurve<N>& curve, ReadValues values) {
    // Each timeline starts its own time check at 0, so timelines are independent of one another.
    float previous = 0;
    for (const Value& entry : keys.GetArray()) {
      if (!entry.IsObject()) return fail("every key must be an object" + context_);
      typename KeyframeCurve<N>::Key key;
      key.time = keyTime(entry, previous);
      key.values = values(entry);
      key.curve = readCurve(entry);
      // The three reads above return usable stand-by values on a problem, so a faulty key has to
      // be stopped here, before it is added.
      if (!ok()) return;
      curve.add(key);
    }
  }

  float keyTime(const Value& entry, float& previous) {
    const float time = number(entry, "time", 0);
    // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, KeyframeCurve::valuesAt
    // heads for the first key at 1 and continues from the second. The search there needs sorted
    // keys. A key without a time counts as 0, so it fails after a key at 0.5.
    if (time < 0 || time < previous) fail("key times must not decrease" + context_);
    previous = time;
    return time;
  }

  // The curve shapes the stretch from its own key to the next, so the last key's curve has no
  // effect. The member is looked up directly because it may be a string or an array; unlike with
  // member(), a null is refused.
  Curve readCurve(const Value& entry) {
    const auto found = entry.FindMember("curve");
    if (found == entry.MemberEnd()) return Curve::linear();
    const Value& curve = found->value;
    if (curve.IsString() && std::string(curve.GetString()) == "linear") return Curve::linear();
    if (curve.IsString() && std::string(curve.GetString()) == "stepped") return Curve::stepped();
    if (curve.IsArray() && curve.Size() == 4 && curve[0].IsNumber() && curve[1].IsNumber() &&
        curve[2].IsNumber() && curve[3].IsNumber()) {
      // Order is x, y, x, y. For [0.25, 0, 0.75, 1] a time fraction of about 0.227 gives a value
      // fraction of about 0.156, a slow start. The y values may leave 0-1 to overshoot, while
      // Curve::bezier clamps the x values.
      return Curve::bezier(curve[0].GetFloat(), curve[1].GetFloat(), curve[2].GetFloat(),
                           curve[3].GetFloat());
    }
    fail("a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]" + context_);
    return Curve::linear();
  }

  void readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& timelines) {
    for (const auto& boneEntry : bones.GetObject()) {
      const std::string boneName = boneEntry.name.GetString();
      // Timelines store the index, not a bone, so one animation can pose any Skeleton made from
      // this data.
      const int bone = data_.findBoneIndex(boneName);
      if (bone < 0) return fail("unknown bone \"" + boneName + "\"" + context_);
      if (!boneEntry.value.IsObject()) return fail("bone \"" + boneName + "\" must be an object" + context_);
      for (const auto& timelineEntry : boneEntry.value.GetObject()) {
        const std::string kind = timelineEntry.name.GetString();
        if (!timelineEntry.value.IsArray())
          return fail("timeline \"" + kind + "\" must be an array" + context_);
        std::unique_ptr<BoneTimeline> timeline;
        if (kind == "rotate") {
          timeline = std::make_unique<BoneTimeline>(BoneTimeline::Property::Rotate, bone);
          readCurveKeys(timelineEntry.value, timeline->keys(), [&](const Value& key) {
            // The second value is a filler, since rotation shares the two-value curve of the other
            // kinds.
            return std::array<float, 2>{number(key, "angle", 0), 0};
          });
        } else if (kind == "translate") {
          timeline = std::make_unique<BoneTimeline>(BoneTimeline::Property::Translate, bone);
          readCurveKeys(timelineEntry.value, timeline->keys(), [&](const Value& key) {
            // Offsets are distances and take the skeleton's scale; the fallback of 0 leaves the
            // setup position as it is.
            return std::array<float, 2>{number(key, "x", 0) * scale_, number(key, "y", 0) * scale_};
          });
        } else if (kind == "scale") {
          timeline = std::make_unique<BoneTimeline>(BoneTimeline::Property::Scale, bone);
          readCurveKeys(timelineEntry.value, timeline->keys(), [&](const Value& key) {
            // These factors multiply the setup scale, so the neutral fallback is 1, and applying
            // scale_ here would resize the bone twice.
            return std::array<float, 2>{number(key, "x", 1), number(key, "y", 1)};
          });
        } else {
          return fail("unknown bone timeline \"" + kind + "\"" + context_);
        }
        // A return inside readCurveKeys does not leave this method; this check keeps a partly
        // filled timeline out of the list.
        if (!ok()) return;
        timelines.push_back(std::move(timeline));
      }
    }
  }

  void readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& timelines) {
    for (const auto& slotEntry : slots.GetObject()) {
      const std::string slotName = slotEntry.name.GetString();
      const int slot = data_.findSlotIndex(slotName);
      if (slot < 0) return fail("unknown slot \"" + slotName + "\"" + context_);
      if (!slotEntry.value.IsObject()) return fail("slot \"" + slotName + "\" must be an object" + context_);
      for (const auto& timelineEntry : slotEntry.value.GetObject()) {
        const std::string kind = timelineEntry.name.GetString();
        if (!timelineEntry.value.IsArray())
          return fail("timeline \"" + kind + "\" must be an array" + context_);
        if (kind == "color") {
          auto timeline = std::make_unique<SlotColorTimeline>(slot);
          readCurveKeys(timelineEntry.value, timeline->keys(), [&](const Value& key) {
            const Color4F c = color(key, "color");
            // The channels become four separate values, so each is interpolated on its own with
            // the key's one curve.
            return std::array<float, 4>{c.r, c.g, c.b, c.a};
          });
          timelines.push_back(std::move(timeline));
        } else if (kind == "attachment") {
          auto timeline = std::make_unique<SlotAttachmentTimeline>(slot);
          float previous = 0;
          for (const Value& key : timelineEntry.value.GetArray()) {
            if (!key.IsObject()) return fail("every key must be an object" + context_);
            SlotAttachmentTimeline::Key parsed{keyTime(key, previous), text(key, "name", "")};
            // An empty or absent name is valid and skips the lookup: it stands for no attachment.
            if (!parsed.attachmentName.empty() && !attachmentExists(slot, parsed.attachmentName)) {
              return fail("unknown attachment \"" + parsed.attachmentName + "\" for slot \"" + slotName +
                          "\"" + context_);
            }
            timeline->add(std::move(parsed));
          }
          timelines.push_back(std::move(timeline));
        } else {
          return fail("unknown slot timeline \"" + kind + "\"" + context_);
        }
        // A faulty colour timeline may already be in the list at this point; readAnimations checks
        // ok() as well and then discards the whole list.
        if (!ok()) return;
      }
    }
  }

  // Any skin will do, not just the default one. A name found only in another skin passes here but
  // resolves in a Skeleton only while that skin is set.
  bool attachmentExists(int slot, const std::string& name) const {
    for (const auto& skin : data_.skins) {
      if (skin->find(slot, name)) return true;
    }
    return false;
  }

  void readDrawOrder(const Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines) {
    auto timeline = std::make_unique<DrawOrderTimeline>();
    float previous = 0;
    for (const Value& key : keys.GetArray()) {
      if (!key.IsObject()) return fail("every draw-order key must be an object" + context_);
      DrawOrderTimeline::Key parsed;
      parsed.time = keyTime(key, previous);
      // A key without "order" keeps slotOrder empty, which DrawOrderTimeline takes as a return to
      // the setup order.
      if (const Value* order = member(key, "order", &Value::IsArray, "an array")) {
        std::set<int> seen;
        for (const Value& name : order->GetArray()) {
          const int slot = name.IsString() ? data_.findSlotIndex(name.GetString()) : -1;
          // insert reports false for a slot already seen, so repeats fail here along with unknown
          // names and entries that are not strings.
          if (slot < 0 || !seen.insert(slot).second) {
            return fail("a draw order must name every slot once" + context_);
          }
          parsed.slotOrder.push_back(slot);
        }
        // With repeats excluded, an equal count proves that every slot is listed. For slots a, b
        // and c, the order [a, b, a] fails in the loop and [a, b] fails here, as 2 is not 3.
        if (parsed.slotOrder.size() != data_.slots.size())
          return fail("a draw order must name every slot once" + context_);
      }
      if (!ok()) return;
      timeline->add(std::move(parsed));
    }
    timelines.push_back(std::move(timeline));
  }

  // An empty result can mean no keys or a problem, so the caller has to check ok().
  std::vector<AnimationEvent> readEventKeys(const Value& keys) {
    std::vector<AnimationEvent> events;
    float previous = 0;
    for (const Value& key : keys.GetArray()) {
      if (!key.IsObject()) {
        fail("every event key must be an object" + context_);
        return {};
      }
      const float time = keyTime(key, previous);
      const std::string name = requiredText(key, "name");
      const EventData* data = data_.findEvent(name);
      if (ok() && !data) fail("unknown event \"" + name + "\"" + context_);
      // Must come before the next statement, which reads the defaults through `data`; that pointer
      // may be null after a problem.
      if (!ok()) return {};
      // Members of the key override the event's defaults: if the event has int 3, a key without
      // "int" fires with 3.
      AnimationEvent event{data, time, integer(key, "int", data->intValue),
                           number(key, "float", data->floatValue), text(key, "string", data->stringValue)};
      events.push_back(std::move(event));
    }
    return events;
  }

  // Comes last because the timelines refer to all the other sections. Timelines and events are
  // collected locally and handed to the Animation once every part has been read.
  void readAnimations(const Value& root) {
    const Value* animations = member(root, "animations", &Value::IsObject, "an object");
    if (!animations) return;
    for (const auto& entry : animations->GetObject()) {
      const std::string name = entry.name.GetString();
      context_ = " in animation \"" + name + "\"";
      if (!entry.value.IsObject()) return fail("an animation must be an object" + context_);
      std::vector<std::unique_ptr<Timeline>> timelines;
      std::vector<AnimationEvent> events;
      for (const auto& part : entry.value.GetObject()) {
        const std::string kind = part.name.GetString();
        if (kind == "bones" && part.value.IsObject())
          readBoneTimelines(part.value, timelines);
        else if (kind == "slots" && part.value.IsObject())
          readSlotTimelines(part.value, timelines);
        else if (kind == "drawOrder" && part.value.IsArray())
          readDrawOrder(part.value, timelines);
        else if (kind == "events" && part.value.IsArray())
          events = readEventKeys(part.value);
        else
          fail("unknown or malformed part \"" + kind + "\"" + context_);
        if (!ok()) return;
      }
      auto animation = std::make_unique<Animation>(name, std::move(timelines), std::move(events));
      // A looping animation fires its events once per loop; a microsecond loop would fire them
      // millions of times in one frame.
      if (animation->duration() > 0 && animation->duration() < kMinAnimationDuration) {
        return fail("an animation lasts 0 or at least 1 ms" + context_);
      }
      data_.animations.push_back(std::move(animation));
    }
    context_.clear();
  }

  // Not owned; parse keeps the object alive while the Reader works on it.
  SkeletonData& data_;
  float scale_;
  std::string problem_;
  std::string context_;  // " in <where>", appended to problems
};

}  // namespace

// The JSON file's path also becomes the source name, and so the name of the skeleton and the label
// in error lines.
std::shared_ptr<SkeletonData> SkeletonJson::load(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale) {
  const auto json = FileUtils::instance().readText(jsonFile);
  if (!json) {
    REEF_LOG_FILE_ERROR(jsonFile, "skeleton: cannot read %s", jsonFile.c_str());
    return nullptr;
  }
  auto atlas = Atlas::loadFromFile(atlasFile);
  // No message here, because Atlas::loadFromFile has already logged its own error line.
  if (!atlas) return nullptr;
  return parse(*json, std::move(atlas), scale, jsonFile);
}

// Takes over the atlas, which must not be null: region attachments look up their pictures in it.
// On failure it is destroyed with the rest of the data.
std::shared_ptr<SkeletonData> SkeletonJson::parse(const std::string& json, std::unique_ptr<Atlas> atlas,
                                                  float scale, const std::string& sourceName) {
  // Lives only for this call, so the Reader copies the texts it keeps into std::string instead of
  // holding pointers into the document.
  rapidjson::Document document;
  if (const auto fault = parseJsonText(document, json)) {
    REEF_LOG_FILE_ERROR(sourceName, "skeleton %s: bad JSON at offset %zu: %s", sourceName.c_str(), fault->offset,
                        fault->what.c_str());
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->name = sourceName;
  // Has to happen before the reading starts, since readAttachment finds regions through the data's
  // own atlas.
  data->atlas = std::move(atlas);
  Reader reader(*data, scale);
  reader.read(document);
  if (!reader.ok()) {
    REEF_LOG_FILE_ERROR(sourceName, "skeleton %s: %s", sourceName.c_str(), reader.problem().c_str());
    return nullptr;
  }
  return data;
}

}  // namespace reef
