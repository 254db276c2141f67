/*
 * Loads skeleton JSON together with an atlas and checks the result from two sides. The box fixture
 * shows that bones, slots, skins, events and animations arrive with the right values and that the
 * scale reaches the lengths. A second, tiny skeleton is put together from string parts so that one
 * part at a time can be broken, and the loader must then return null and log one line that names
 * the source. The parser takes ownership of the atlas, so a new one is made for each call.
 */
#include <gtest/gtest.h>

#include "AnimFixtures.h"
#include "anim/BoundingBoxAttachment.h"
#include "anim/RegionAttachment.h"
#include "anim/SkeletonJson.h"
#include "base/Log.h"

namespace {

using anim_test::fixturePath;

TEST(SkeletonJson, LoadsTheFixtureSkeleton) {
  auto data = anim_test::loadBox();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2].name, "lid");
  // Parents are stored as indices into the bone list, not as names.
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_FLOAT_EQ(data->bones[2].y, 100);
  ASSERT_EQ(data->slots.size(), 4u);
  EXPECT_EQ(data->slots[2].blend, reef::BlendMode::Additive);
  // A slot may start empty: without an attachment in the file, its name is an empty string.
  EXPECT_TRUE(data->slots[2].attachment.empty());

  // A skin is searched by slot index and attachment name. The cast to the concrete class also
  // checks which kind of attachment was built.
  const auto* lid = dynamic_cast<const reef::RegionAttachment*>(data->defaultSkin()->find(1, "box_lid"));
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(lid->region().name, "box_lid");
  EXPECT_FLOAT_EQ(lid->placement().width, 130);
  const auto* box =
      dynamic_cast<const reef::BoundingBoxAttachment*>(data->defaultSkin()->find(3, "collision"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->vertices().size(), 5u);

  // These are the event's defaults. A key in an animation may override them one by one, as the
  // first key of "drop" does below: it sets the integer to 1 and keeps the string.
  const reef::EventData* sound = data->findEvent("sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->intValue, 7);
  EXPECT_EQ(sound->stringValue, "drop");

  const reef::Animation* drop = data->findAnimation("drop");
  ASSERT_NE(drop, nullptr);
  EXPECT_FLOAT_EQ(drop->duration(), 1.0f);
  ASSERT_EQ(drop->events().size(), 2u);
  EXPECT_EQ(drop->events()[0].intValue, 1);          // overridden by the key
  EXPECT_EQ(drop->events()[0].stringValue, "drop");  // default of the event
  EXPECT_FLOAT_EQ(drop->events()[1].floatValue, 2.5f);
  EXPECT_FLOAT_EQ(data->findAnimation("stand")->duration(), 0.5f);
  EXPECT_FLOAT_EQ(data->findAnimation("open")->duration(), 0.4f);
  // Asking for an unknown animation gives null, which callers have to expect.
  EXPECT_EQ(data->findAnimation("fly"), nullptr);
}

TEST(SkeletonJson, ScaleMultipliesEveryLength) {
  // Loaded at scale 2, the lengths come out doubled: the lid bone's y goes from 100 to 200, the
  // image width from 130 to 260, and the fourth polygon vertex from (0, 150) to (0, 300).
  auto data = anim_test::loadBox(2);
  ASSERT_NE(data, nullptr);
  EXPECT_FLOAT_EQ(data->bones[2].y, 200);
  EXPECT_FLOAT_EQ(data->bones[2].length, 120);
  // The static casts here rely on the attachment kinds that the test above establishes with
  // dynamic_cast.
  const auto* lid = static_cast<const reef::RegionAttachment*>(data->defaultSkin()->find(1, "box_lid"));
  EXPECT_FLOAT_EQ(lid->placement().width, 260);
  EXPECT_FLOAT_EQ(lid->placement().y, 30);
  const auto* box =
      static_cast<const reef::BoundingBoxAttachment*>(data->defaultSkin()->find(3, "collision"));
  EXPECT_EQ(box->vertices()[3], reef::Vec2(0, 300));
}

// A valid skeleton for the error cases to break, one piece at a time.
std::string skeletonWith(const std::string& bones, const std::string& slots, const std::string& skins,
                         const std::string& animations) {
  // The parts are pasted in as raw JSON. The event "ping" is present in each result, so an
  // animation that keys "pong" fails for its name and not for a missing events section.
  return R"({"bones": )" + bones + R"(, "slots": )" + slots + R"(, "skins": )" + skins +
         R"(, "events": {"ping": {}}, "animations": )" + animations + "}";
}

// Two bones are the least that gives a parent reference to break.
const std::string kBones = R"([{"name": "root"}, {"name": "arm", "parent": "root"}])";
// "hand" names a setup attachment, which makes the slots depend on the skin below; "hit" starts
// empty.
const std::string kSlots =
    R"([{"name": "hand", "bone": "arm", "attachment": "img"}, {"name": "hit", "bone": "root"}])";
// Supplies the "img" that "hand" asks for, drawn from region "r" of smallAtlas. The box is a
// triangle, the smallest polygon accepted here.
const std::string kSkins =
    R"({"default": {"hand": {"img": {"width": 4, "height": 4, "region": "r"}}, "hit": {"box": {"type": "boundingbox", "vertices": [0,0, 1,0, 0,1]}}}})";
const std::string kAnimations =
    R"({"wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 5}]}}}})";

// Holds a single region, "r", on an 8 by 8 page. An attachment that resolves to another region
// name therefore fails.
std::unique_ptr<reef::Atlas> smallAtlas() {
  return reef::Atlas::parse("page p.png 8 8\nregion r 0 0 4 4\n", "", "small");
}

// The control for the error cases: if the unbroken parts did not load, those cases would pass for
// the wrong reason.
TEST(SkeletonJson, TheBaseOfTheErrorCasesLoads) {
  EXPECT_NE(
      reef::SkeletonJson::parse(skeletonWith(kBones, kSlots, kSkins, kAnimations), smallAtlas(), 1, "base"),
      nullptr);
}

TEST(SkeletonJson, BrokenSkeletonsAreRejectedWithOneErrorLine) {
  struct Case {
    const char* name;
    std::string json;
  };
  // Wraps one animation body as an animation named "a", so that a case spells out just the part it
  // breaks.
  const auto animation = [](const std::string& body) { return R"({"a": )" + body + "}"; };
  // Parts in front of the broken one are valid and later ones mostly empty. Some texts hold a
  // second problem: the skin for "foot" also leaves the "img" of "hand" undefined. One line is
  // still expected, so loading must stop at the first error. In the draw order cases, ["hand"] is
  // too short for two slots, while ["hand", "hand"] has the right length but lacks "hit", so
  // checking the length is not enough. 1e39 and 1e300 are finite as doubles but overflow a float.
  const Case cases[] = {
      {"bad JSON", "{\"bones\": [}"},
      {"not an object", "[]"},
      {"no bones", skeletonWith("[]", "[]", "{}", "{}")},
      {"unknown parent",
       skeletonWith(R"([{"name": "root"}, {"name": "arm", "parent": "leg"}])", "[]", "{}", "{}")},
      {"second root", skeletonWith(R"([{"name": "root"}, {"name": "arm"}])", "[]", "{}", "{}")},
      {"duplicate bone",
       skeletonWith(R"([{"name": "root"}, {"name": "root", "parent": "root"}])", "[]", "{}", "{}")},
      {"bone value of the wrong type", skeletonWith(R"([{"name": "root", "x": "left"}])", "[]", "{}", "{}")},
      {"slot on an unknown bone", skeletonWith(kBones, R"([{"name": "s", "bone": "leg"}])", "{}", "{}")},
      {"bad colour", skeletonWith(kBones, R"([{"name": "s", "bone": "arm", "color": "white"}])", "{}", "{}")},
      {"unknown blend",
       skeletonWith(kBones, R"([{"name": "s", "bone": "arm", "blend": "glow"}])", "{}", "{}")},
      {"unknown setup attachment",
       skeletonWith(kBones, R"([{"name": "s", "bone": "arm", "attachment": "x"}])", "{}", "{}")},
      {"skin of an unknown slot", skeletonWith(kBones, kSlots, R"({"default": {"foot": {}}})", "{}")},
      {"unknown region",
       skeletonWith(kBones, kSlots, R"({"default": {"hand": {"img": {"width": 4, "height": 4}}}})", "{}")},
      {"region without size",
       skeletonWith(kBones, kSlots, R"({"default": {"hand": {"img": {"region": "r"}}}})", "{}")},
      {"short polygon",
       skeletonWith(kBones, kSlots,
                    R"({"default": {"hand": {"img": {"type": "boundingbox", "vertices": [0, 0, 1, 1]}}}})",
                    "{}")},
      {"unknown attachment type",
       skeletonWith(kBones, kSlots, R"({"default": {"hand": {"img": {"type": "mesh"}}}})", "{}")},
      {"animated unknown bone",
       skeletonWith(kBones, kSlots, kSkins, animation(R"({"bones": {"leg": {"rotate": []}}})"))},
      {"unknown bone timeline",
       skeletonWith(kBones, kSlots, kSkins, animation(R"({"bones": {"arm": {"shear": []}}})"))},
      {"animated unknown slot",
       skeletonWith(kBones, kSlots, kSkins, animation(R"({"slots": {"foot": {"color": []}}})"))},
      {"unknown keyed attachment",
       skeletonWith(kBones, kSlots, kSkins,
                    animation(R"({"slots": {"hand": {"attachment": [{"time": 0, "name": "glove"}]}}})"))},
      {"unknown event",
       skeletonWith(kBones, kSlots, kSkins, animation(R"({"events": [{"time": 0, "name": "pong"}]})"))},
      {"partial draw order",
       skeletonWith(kBones, kSlots, kSkins, animation(R"({"drawOrder": [{"time": 0, "order": ["hand"]}]})"))},
      {"repeated slot in draw order",
       skeletonWith(kBones, kSlots, kSkins,
                    animation(R"({"drawOrder": [{"time": 0, "order": ["hand", "hand"]}]})"))},
      {"bad curve",
       skeletonWith(
           kBones, kSlots, kSkins,
           animation(R"({"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "bouncy"}]}}})"))},
      {"keys out of order",
       skeletonWith(
           kBones, kSlots, kSkins,
           animation(
               R"({"bones": {"arm": {"rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}})"))},
      {"unknown animation part", skeletonWith(kBones, kSlots, kSkins, animation(R"({"ik": {}})"))},
      {"bone value past a float", skeletonWith(R"([{"name": "root", "x": 1e39}])", "[]", "{}", "{}")},
      {"vertex past a float",
       skeletonWith(
           kBones, kSlots,
           R"({"default": {"hit": {"box": {"type": "boundingbox", "vertices": [0,0, 1e300,0, 0,1]}}}})",
           "{}")},
      {"key time past a float",
       skeletonWith(kBones, kSlots, kSkins,
                    animation(R"({"bones": {"arm": {"rotate": [{"time": 1e300}]}}})"))},
      // Played in a loop, such an animation would fire its events millions of times per frame.
      {"animation shorter than a millisecond",
       skeletonWith(kBones, kSlots, kSkins,
                    animation(R"({"bones": {"arm": {"rotate": [{"time": 1e-30, "angle": 5}]}}})"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reef::clearErrorLines();
    // A rejected skeleton must not be handed out half built: the result is null whichever part
    // failed.
    EXPECT_EQ(reef::SkeletonJson::parse(c.json, smallAtlas(), 1, c.name), nullptr);
    // Stops the test when the log is empty, since the next line reads its first entry.
    ASSERT_EQ(reef::errorLines().size(), 1u);
    EXPECT_NE(reef::errorLines()[0].find(c.name), std::string::npos) << reef::errorLines()[0];
  }
}

TEST(SkeletonJson, MissingFilesAreOneErrorLine) {
  // One of the two files is missing in each pair, so both ways of failing are covered. The
  // explicit std::string gives both pairs the same type, which the braced list needs.
  for (const auto& [json, atlas] : {std::pair{std::string("/no/box.json"), fixturePath("box.atlas")},
                                    std::pair{fixturePath("box.json"), std::string("/no/box.atlas")}}) {
    // Cleared inside the loop, so that the count of one applies to each pair separately.
    reef::clearErrorLines();
    EXPECT_EQ(reef::SkeletonJson::load(json, atlas), nullptr);
    EXPECT_EQ(reef::errorLines().size(), 1u);
  }
}

}  // namespace
