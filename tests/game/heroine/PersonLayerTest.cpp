// The heroine layer on the shipped "person.csb", skeletons and configuration.
#include "Entity/Role.h"
#include "HeroineTest.h"
#include "anim/ParticleSystem.h"
#include "anim/RegionAttachment.h"
#include "anim/SkeletonAnimation.h"
#include "render/RenderTexture.h"

namespace heroine_testing {
namespace {

// Fixture for the heroine layer. Its helpers look a piece up by its layout name and report what
// that piece shows at the moment, so the tests judge the layer by visibility, picture, animation
// and skeleton region after a call or after some simulated seconds. Renaming a piece in the layout
// therefore breaks these tests at the lookup, not at the expectation.
class PersonLayerTest : public HeroineTest {
 protected:
  // Returns the left lid's state, and records a failure if the right lid differs, so a call to
  // this helper also checks that the two lids change together. Both pieces have to exist in the
  // layout, since neither pointer is tested.
  static bool lidsShown(PersonLayer* person) {
    auto* left = find(person, "Image_biyanLeft");
    auto* right = find(person, "Image_biyanRight");
    EXPECT_EQ(left->isVisible(), right->isVisible());
    return left->isVisible();
  }
  static reef::ui::ImageView* image(PersonLayer* person, const char* name) {
    return find<reef::ui::ImageView>(person, name);
  }
  // Reads track 0. A null skeleton or an empty track gives "", so a comparison with an expected
  // name fails with readable text instead of dereferencing null.
  static std::string animationOf(reef::SkeletonAnimation* skeleton) {
    return skeleton && skeleton->getCurrent(0) ? skeleton->getCurrent(0)->animationName() : "";
  }
  // The picture a skeleton slot shows now, or "".
  static std::string regionOf(reef::SkeletonAnimation* skeleton, const char* slotName) {
    const reef::Slot* slot = skeleton->findSlot(slotName);
    // An unknown slot, an empty slot and an attachment of another kind all count as showing
    // nothing. The type test also has to stay ahead of the static_cast below, which is valid for
    // region attachments alone.
    if (!slot || !slot->attachment || slot->attachment->type() != reef::AttachmentType::Region) return "";
    return static_cast<const reef::RegionAttachment*>(slot->attachment)->region().name;
  }
  // Searches the panel's direct children, not deeper ones, and keeps their order. Since the result
  // holds image views only, callers may static_cast its entries. The pointers are plain ones and
  // don't keep a child alive after it leaves the panel.
  static std::vector<reef::Node*> childrenWithPicture(reef::Node* panel, const std::string& picture) {
    std::vector<reef::Node*> found;
    for (reef::Node* child : panel->getChildren()) {
      auto* view = dynamic_cast<reef::ui::ImageView*>(child);
      if (view && view->getRenderFile() == picture) found.push_back(child);
    }
    return found;
  }
};

// Compares the freshly shown layer with the customer's Role record instead of with literal picture
// names, so a changed configuration doesn't break the body, eye and tail checks. The draw orders
// and the tail file are literals and must be changed here along with the layer or the data.
TEST_F(PersonLayerTest, ShowsTheCurrentCustomerFromTheLayout) {
  PersonLayer* person = showHeroine(ROOM_SPA, ROLE_CUSTOMER_1);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->getWindowId(), WINDOW_PERSON);
  EXPECT_TRUE(person->isKeyboardEnabled()) << "the heroine answers the back key in a room";
  EXPECT_EQ(UIFactory::instance()->showPersonForm(ROLE_CUSTOMER_1), nullptr) << "one heroine at a time";

  const Role* role = player->getCurrRole();
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(image(person, "Image_shangbanshen")->getRenderFile(), role->bodyUp);
  EXPECT_EQ(image(person, "Image_xiabanshen")->getRenderFile(), role->bodyDown);
  EXPECT_EQ(image(person, "Image_yuwei")->getRenderFile(), role->bodyDownTail);
  EXPECT_FALSE(image(person, "Image_yuwei")->isVisible()) << "the placeholder only places the tail";
  for (const char* name : {"Image_eyeball_left", "Image_eyeball_right"})
    EXPECT_EQ(image(person, name)->getRenderFile(), role->eyeball) << name;
  EXPECT_EQ(image(person, "Image_yanbai_right")->getPosition(), role->eyeWhiteRightPos);
  EXPECT_EQ(image(person, "Image_biyanLeft")->getPosition(), role->closeEyeLeftPos);
  EXPECT_EQ(image(person, "Image_biyanLeft")->getLocalZOrder(), 8);
  EXPECT_FALSE(lidsShown(person));
  EXPECT_EQ(image(person, "Image_toufa")->getLocalZOrder(), 3);
  EXPECT_EQ(image(person, "Image_toushi")->getLocalZOrder(), 4);
  EXPECT_FALSE(image(person, "Image_toushi")->isVisible()) << "no headwear until a tool shows it";
  EXPECT_EQ(image(person, "defaultDress")->getLocalZOrder(), 0);

  reef::SkeletonAnimation* tail = person->getTailSkeleton();
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->getSkeleton().data().name, "res/person/yuwei/yuwei01.json");
  EXPECT_EQ(animationOf(tail), "animation");
  EXPECT_EQ(tail->getParent(), find(person, "Panel_2"));
  EXPECT_EQ(tail->getLocalZOrder(), 3);
  // The tail has to sit exactly where the hidden placeholder is, which is why the placeholder
  // stays in the layout with a valid position although it isn't seen.
  EXPECT_EQ(tail->getPosition(), image(person, "Image_yuwei")->getPosition());
  EXPECT_EQ(person->getHomePosition(), find(person, "Panel_person")->getPosition());
  // The streamed text is evaluated only when the expectation fails, so front() isn't called on an
  // empty list.
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, HomePositionFollowsTheLayoutScales) {
  // The screen is changed before the layer is built, because the home position checked below comes
  // from the panel positions the layer has after it is shown.
  setScreen({640, 1136});  // a taller screen stretches the design height
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  // With a factor of 1 the scaled and unscaled positions would be equal, and the checks below
  // would pass even if the layer ignored the scale.
  ASSERT_GT(SUP_SCALE_Y, 1.0f);
  EXPECT_FLOAT_EQ(person->getHomePosition().x, 320 * SUP_SCALE_X);
  EXPECT_FLOAT_EQ(person->getHomePosition().y, 390 * SUP_SCALE_Y);
  // The position is passed in design units and the layer applies the screen factor: y 200 must end
  // up as 200 * SUP_SCALE_Y. The panel scale of 0.5 is taken as it is, without that factor.
  person->setPersonPosition({100, 200}, 0.5f);
  for (const char* panel : {"Panel_person", "Panel_2"}) {
    EXPECT_FLOAT_EQ(find(person, panel)->getPositionY(), 200 * SUP_SCALE_Y) << panel;
    EXPECT_FLOAT_EQ(find(person, panel)->getScale(), 0.5f) << panel;
  }
}

// One blink cycle lasts 5.2 s: 5 s with open eyes, then 0.2 s with the lids shown. Counted from
// the start, the lids are shown from 5.0 to 5.2, 10.2 to 10.4 and 15.4 to 15.6 s. The probes keep
// at least 0.05 s away from these edges, so the frame step doesn't decide the outcome.
TEST_F(PersonLayerTest, BlinksFiveSecondsAfterTheStartThenEveryFivePointTwo) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  person->PlayPersonAniAndBlink(true);
  // (seconds since the start, lids shown), probed between the edges.
  const std::vector<std::pair<float, bool>> probes = {{4.9f, false},   {5.05f, true},   {5.15f, true},
                                                      {5.25f, false},  {10.15f, false}, {10.25f, true},
                                                      {10.45f, false}, {15.45f, true},  {15.65f, false}};
  float now = 0;
  for (const auto& [at, shown] : probes) {
    // The table holds absolute times, so the clock advances by the difference from the last probe:
    // from 4.9 to 5.05 it runs 0.15 s. The rows must therefore stay in ascending order.
    runSeconds(at - now);
    now = at;
    EXPECT_EQ(lidsShown(person), shown) << "at " << at << " s";
  }
  runSeconds(15.45f - 10.45f - 0.2f + 5.2f - 0.05f);  // into the next blink
  person->PlayPersonAniAndBlink(false);
  EXPECT_FALSE(lidsShown(person)) << "stopping opens her eyes";
  runSeconds(6);
  EXPECT_FALSE(lidsShown(person)) << "and she blinks no more";
}

// One bob takes 4 s: 2 s up by 20 units and 2 s down. The checks fall at 1 s (+10), 2 s (+20), 4 s
// (home) and 16 s (home again after three more bobs).
TEST_F(PersonLayerTest, BothPanelsBobTwentyUnitsUpAndBackEveryFourSeconds) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  reef::Node* upper = find(person, "Panel_person");
  reef::Node* lower = find(person, "Panel_2");
  const float home = upper->getPositionY();
  person->PlayPersonAniAndBlink(true);
  runSeconds(1);
  // Halfway up the panel is moving, so one frame more or less shifts it; the tolerance is wider
  // here than at the turning points.
  EXPECT_NEAR(upper->getPositionY(), home + 10, 0.5f);
  runSeconds(1);
  EXPECT_NEAR(upper->getPositionY(), home + 20, 0.01f);
  EXPECT_NEAR(lower->getPositionY(), home + 20, 0.01f);
  runSeconds(2);
  EXPECT_NEAR(upper->getPositionY(), home, 0.01f);
  runSeconds(4 * 3);
  EXPECT_NEAR(lower->getPositionY(), home, 0.01f) << "forever, without drifting";
  // At 16 s the panels are back home, so the restarted bob must peak at home + 20 once more. The
  // action count below then shows that the earlier bob was replaced and doesn't run alongside the
  // new one.
  person->PlayPersonAniAndBlink(true);  // again: one bobbing, not two
  runSeconds(2);
  EXPECT_NEAR(upper->getPositionY(), home + 20, 0.01f);
  EXPECT_EQ(upper->getNumberOfRunningActions(), 1u);
  person->PlayPersonAniAndBlink(false);
  // Stopping may leave the panel anywhere on its path. The test demands that it stays where it
  // stopped, not that it returns home.
  const float stopped = upper->getPositionY();
  runSeconds(1);
  EXPECT_EQ(upper->getPositionY(), stopped);
  EXPECT_EQ(lower->getNumberOfRunningActions(), 0u);
}

TEST_F(PersonLayerTest, ExpressionsOpenAndCloseTheEyesAndNothingElse) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  // The expressions are ints so that the table can also hold the values 2 and -1. Those two must
  // leave the lids as they were, which is why 2 is tried from both states: false stays false and
  // true stays true.
  const std::vector<std::tuple<int, bool, bool>> cases = {
      // expression, lids before, lids after
      {EXPRESSION_CLOSE_EYE, false, true},
      {EXPRESSION_NORMAL, true, false},
      {2, false, false},
      {2, true, true},
      {-1, true, true},
  };
  for (const auto& [expression, before, after] : cases) {
    // All rows share one layer, so the lids are first brought to the row's starting state,
    // whatever the previous row left behind.
    person->setPersonExpression(before ? EXPRESSION_CLOSE_EYE : EXPRESSION_NORMAL);
    person->setPersonExpression(static_cast<ERoleExpression>(expression));
    EXPECT_EQ(lidsShown(person), after) << "expression " << expression << " from " << before;
  }
}

// Walks through four rooms with a new layer in each. In the spa the hair picture itself is shown
// and no hair skeleton exists; in the other three the picture is hidden but still loaded, and the
// skeleton takes over its parent and position.
TEST_F(PersonLayerTest, HairIsAStillPictureInTheSpaAndASkeletonElsewhere) {
  for (EGameRoom room : {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}) {
    PersonLayer* person = showHeroine(room, ROLE_CUSTOMER_2);
    ASSERT_NE(person, nullptr);
    const Role* role = player->getCurrRole();
    reef::ui::ImageView* hair = image(person, "Image_toufa");
    if (room == ROOM_SPA) {
      EXPECT_TRUE(hair->isVisible());
      EXPECT_EQ(hair->getRenderFile(), role->spaHair);
      EXPECT_EQ(person->getHairSkeleton(), nullptr);
    } else {
      EXPECT_FALSE(hair->isVisible()) << "room " << room;
      EXPECT_EQ(hair->getRenderFile(), role->hair);
      reef::SkeletonAnimation* skeleton = person->getHairSkeleton();
      ASSERT_NE(skeleton, nullptr) << "room " << room;
      EXPECT_EQ(animationOf(skeleton), "toufa01");
      EXPECT_EQ(skeleton->getParent(), hair->getParent());
      EXPECT_EQ(skeleton->getLocalZOrder(), 3);
      EXPECT_EQ(skeleton->getPosition(), hair->getPosition());
      // The region is read after a frame has run with the animation. Its name ends in the
      // customer's number, so a skeleton left with another customer's hair would be noticed.
      runFrames(1);
      EXPECT_EQ(regionOf(skeleton, "hair"), "person_hair_2") << "the customer's own hair";
    }
    // Only one heroine may be shown at a time, so the layer has to go before the next room shows
    // its own. Draining the pool drops references still waiting there.
    person->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

// In the makeup room the hair starts as a skeleton with a hidden picture. Setting a style must
// reverse that: the picture becomes visible, while the skeleton goes on playing the named
// animation with its own "hair" slot empty, so the two don't cover each other.
TEST_F(PersonLayerTest, AStylePictureTakesOverFromTheHairSkeleton) {
  PersonLayer* person = showHeroine(ROOM_MAKEUP);
  ASSERT_NE(person, nullptr);
  reef::SkeletonAnimation* skeleton = person->getHairSkeleton();
  ASSERT_NE(skeleton, nullptr);
  person->RefreshHairAni("res/makeup/makeup_toufa_style02.png", "toufa02");
  runFrames(1);
  EXPECT_TRUE(image(person, "Image_toufa")->isVisible());
  EXPECT_EQ(image(person, "Image_toufa")->getRenderFile(), "res/makeup/makeup_toufa_style02.png");
  EXPECT_EQ(animationOf(skeleton), "toufa02");
  EXPECT_EQ(regionOf(skeleton, "hair"), "") << "her own hair would cover the style";
  // The picture stays the same in these three calls and the animation name changes, so a name
  // unknown to the skeleton would show up in animationOf() or in the error lines.
  for (const char* style : {"toufa01", "toufa03", "toufa04"}) {
    person->RefreshHairAni("res/makeup/makeup_toufa_style01.png", style);
    EXPECT_EQ(animationOf(skeleton), style) << "every style the configuration names is in the skeleton";
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, OnlyTheCombedHairPictureCountsAsTied) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  EXPECT_FALSE(person->getHairShufa());
  // The combed picture comes twice with another one in between, so the flag is seen to turn off
  // and on again. The last row also ends in "03.png", yet must not count: a match on the ending
  // alone would wrongly accept it.
  const std::vector<std::pair<std::string, bool>> cases = {{"res/makeup/makeup_toufa03.png", true},
                                                           {"res/makeup/makeup_toufa01.png", false},
                                                           {"res/makeup/makeup_toufa03.png", true},
                                                           {"res/makeup/makeup_toufa02.png", false},
                                                           {"res/makeup/makeup_toufa_style03.png", false}};
  for (const auto& [path, tied] : cases) {
    person->RefreshHair(path);
    EXPECT_EQ(person->getHairShufa(), tied) << path;
    EXPECT_EQ(image(person, "Image_toufa")->getRenderFile(), path);
  }
}

// Follows one cross-fade through time. The hair takes the new picture at once at opacity 0, while
// a copy with the old picture covers the change. By 0.85 s the hair is fully opaque, and by 1.55 s
// the copy has been removed.
TEST_F(PersonLayerTest, DryHairCrossFadesAndLeavesNoCopy) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  reef::ui::ImageView* hair = image(person, "Image_toufa");
  // Kept as a string of its own, because the hair shows another picture after the refresh and the
  // old name is needed to find the copy.
  const std::string wet = hair->getRenderFile();
  reef::Node* panel = hair->getParent();
  person->RefreshDryHair("res/makeup/makeup_toufa02.png");
  // The hair already has the new picture by now, so a match on the old one can only be the copy.
  // The assertion is fatal because front() needs an element.
  ASSERT_EQ(childrenWithPicture(panel, wet).size(), 1u) << "a copy with the old picture";
  reef::Node* copy = childrenWithPicture(panel, wet).front();
  EXPECT_EQ(copy->getPosition(), hair->getPosition());
  EXPECT_EQ(copy->getLocalZOrder(), 3);
  EXPECT_EQ(hair->getRenderFile(), "res/makeup/makeup_toufa02.png");
  EXPECT_EQ(hair->getOpacity(), 0);
  runSeconds(0.4f);
  // Wide limits suffice here: the hair must be well on its way in and the copy already fading,
  // without fixing the exact curve of either fade.
  EXPECT_GT(hair->getOpacity(), 100);
  EXPECT_LT(copy->getOpacity(), 255);
  runSeconds(0.45f);
  EXPECT_EQ(hair->getOpacity(), 255);
  // Brings the total to 0.4 + 0.45 + 0.7 = 1.55 s, just past the copy's lifetime of 1.5 s.
  runSeconds(0.7f);
  EXPECT_TRUE(childrenWithPicture(panel, wet).empty()) << "the copy goes after 1.5 s";
  // A second dry while the first fades keeps one copy.
  person->RefreshDryHair("res/makeup/makeup_toufa01.png");
  person->RefreshDryHair("res/makeup/makeup_toufa02.png");
  runFrames(1);
  // Before the two calls the hair showed toufa02. The first call leaves a copy with toufa02, the
  // second a copy with toufa01, while the hair itself returns to toufa02. Had the first copy
  // survived, toufa02 would be found twice here.
  EXPECT_EQ(childrenWithPicture(panel, "res/makeup/makeup_toufa02.png").size(), 1u) << "the hair itself";
  EXPECT_EQ(childrenWithPicture(panel, "res/makeup/makeup_toufa01.png").size(), 1u) << "one copy";
  runSeconds(2);
  EXPECT_TRUE(childrenWithPicture(panel, "res/makeup/makeup_toufa01.png").empty());
}

TEST_F(PersonLayerTest, TailEntriesPickTheirSkeletonAndOtherIdsKeepTheTail) {
  PersonLayer* person = showHeroine(ROOM_DRESS);
  ASSERT_NE(person, nullptr);
  // The order of the rows matters. Id 170 follows 197 and must keep yuwei06; 164 and -1 follow 200
  // and must keep yuwei09. Moving one of these three rows means changing its expected file to that
  // of the row before it.
  const std::vector<std::pair<int, const char*>> cases = {
      {197, "yuwei06"}, {170, "yuwei06"}, {160, "yuwei01"}, {161, "yuwei02"},
      {162, "yuwei03"}, {163, "yuwei04"}, {196, "yuwei05"}, {198, "yuwei07"},
      {199, "yuwei08"}, {200, "yuwei09"}, {164, "yuwei09"}, {-1, "yuwei09"}};
  for (const auto& [id, expected] : cases) {
    reef::SkeletonAnimation* before = person->getTailSkeleton();
    person->RefreshYuWeiAni(id);
    reef::SkeletonAnimation* tail = person->getTailSkeleton();
    ASSERT_NE(tail, nullptr);
    const std::string file = std::string("res/person/yuwei/") + expected + ".json";
    EXPECT_EQ(tail->getSkeleton().data().name, file) << id;
    EXPECT_EQ(animationOf(tail), "animation") << id;
    EXPECT_EQ(tail->getParent(), find(person, "Panel_2")) << id;
    const bool replaced = file != before->getSkeleton().data().name;
    if (replaced) {
      EXPECT_NE(tail, before) << id;
      EXPECT_EQ(before->getParent(), nullptr) << "the old tail goes: " << id;
    } else if (id == 170 || id == 164 || id == -1) {
      EXPECT_EQ(tail, before) << "kept: " << id;
    }
  }
  size_t tails = 0;
  for (reef::Node* child : find(person, "Panel_2")->getChildren())
    tails += child == person->getTailSkeleton();
  EXPECT_EQ(tails, 1u);
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, TheTailFollowsThePlaceholderScale) {
  PersonLayer* person = showHeroine(ROOM_DRESS);
  ASSERT_NE(person, nullptr);
  reef::ui::ImageView* placeholder = image(person, "Image_yuwei");
  runFrames(1);
  const reef::Rect atOne = person->getTailSkeleton()->getSkeletonBounds();
  placeholder->setScale(0.5f);
  // The placeholder's scale is set before this call, which builds the new tail and has to take the
  // scale over from the placeholder.
  person->RefreshYuWeiAni(161);
  runFrames(1);
  const reef::Rect atHalf = person->getTailSkeleton()->getSkeletonBounds();
  // Makes sure there is a real tail to measure. With empty bounds, 0 would be compared with 0 / 2
  // and the check below would pass. That check also relies on the first tail and the one for id
  // 161 being about equally wide at full scale.
  EXPECT_GT(atOne.size.width, 100);
  EXPECT_NEAR(atHalf.size.width, atOne.size.width / 2, 2.0f);
}

// A refresh always loads the picture, but visibility follows player->headwearShown. The first call
// is made with the flag still off and must load without showing; the second comes after the flag
// is set and must do both.
TEST_F(PersonLayerTest, HeadwearShowsOnlyWhenThePlayerWearsIt) {
  PersonLayer* person = showHeroine(ROOM_MAKEUP);
  ASSERT_NE(person, nullptr);
  reef::ui::ImageView* headwear = image(person, "Image_toushi");
  person->RefreshToushi("res/makeup/makeup_toushi02.png");
  EXPECT_EQ(headwear->getRenderFile(), "res/makeup/makeup_toushi02.png");
  EXPECT_FALSE(headwear->isVisible());
  player->headwearShown = true;
  person->RefreshToushi("res/makeup/makeup_toushi03.png");
  EXPECT_TRUE(headwear->isVisible());
  // One call has to change both eyes, since the path names a single eyeball picture that they
  // share.
  person->RefreshEyeBall("res/makeup/makeup_yanzhu02.png");
  EXPECT_EQ(image(person, "Image_eyeball_left")->getRenderFile(), "res/makeup/makeup_yanzhu02.png");
  EXPECT_EQ(image(person, "Image_eyeball_right")->getRenderFile(), "res/makeup/makeup_yanzhu02.png");
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, TheBrushingAnimationShowsOverTheHairWhileAToolIsHeld) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  reef::Node* brush = find(person, "Node_choutoufa");
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->getParent(), find(person, "Panel_2"));
  // One above the hair's order of 3, so the brushing is drawn over it.
  EXPECT_EQ(brush->getLocalZOrder(), 4);
  EXPECT_EQ(brush->getPosition(), image(person, "Image_toufa")->getPosition());
  EXPECT_FALSE(brush->isVisible());
  person->playChoutoufaAni(true);
  EXPECT_TRUE(brush->isVisible());
  auto* comb = find(person, "Image_shuzi");
  runSeconds(0.4f);
  // The position is sampled at 0.4 s and again at 0.7 s of the animation. The test demands
  // movement between the two and leaves the path open, so the strokes can be redrawn without
  // touching it.
  const Vec2 early = comb->getPosition();
  runSeconds(0.3f);
  EXPECT_NE(comb->getPosition(), early) << "the comb strokes through the hair";
  person->playChoutoufaAni(false);
  EXPECT_FALSE(brush->isVisible());
}

TEST_F(PersonLayerTest, TheBubbleAppearsOnlyInTheMissionRoom) {
  player->missionItemId = 10;
  struct Case {
    EGameRoom room;
    int missionRoom;
    bool bubble;
    Vec2 pos;
    float scale;
  };
  // A bubble needs a mission in the room she stands in, and that room must be spa, makeup or
  // dress. The photo room gets none even when the rooms match, and -1 matches no room. Position
  // and scale are not read in rows without a bubble.
  const std::vector<Case> cases = {{ROOM_SPA, ROOM_MAKEUP, false, {}, 0},
                                   {ROOM_SPA, ROOM_SPA, true, {-141, 400}, 0.8f},
                                   {ROOM_MAKEUP, ROOM_MAKEUP, true, {-141, 400}, 0.8f},
                                   {ROOM_DRESS, ROOM_DRESS, true, {-370, 265}, 3.0f},
                                   {ROOM_DRESS, -1, false, {}, 0},
                                   {ROOM_PHOTO, ROOM_PHOTO, false, {}, 0}};
  for (const Case& c : cases) {
    player->missionRoom = c.missionRoom;
    PersonLayer* person = showHeroine(c.room);
    ASSERT_NE(person, nullptr);
    // The bubble is looked for after she has been placed. The call is repeated further down to
    // show that a second placing doesn't add another one.
    person->setPersonPosition({320, 400}, 1.0f);
    const auto bubbles = childrenWithPicture(find(person, "Panel_2"), "res/common/common_demand.png");
    ASSERT_EQ(bubbles.size(), c.bubble ? 1u : 0u) << "room " << c.room << ", mission " << c.missionRoom;
    if (c.bubble) {
      auto* bubble = static_cast<reef::ui::ImageView*>(bubbles.front());
      EXPECT_EQ(bubble->getPosition(), c.pos);
      EXPECT_EQ(bubble->getLocalZOrder(), 10);
      EXPECT_FALSE(bubble->isVisible()) << "the play form shows it";
      // The children are fetched by index below, so both must be there first, the icon before the
      // check mark.
      ASSERT_EQ(bubble->getChildrenCount(), 2u);
      auto* icon = static_cast<reef::ui::ImageView*>(bubble->getChildren()[0]);
      auto* check = static_cast<reef::ui::ImageView*>(bubble->getChildren()[1]);
      EXPECT_EQ(icon->getRenderFile(), "res/makeup/icon_toufa01.png") << "entry 10's MissionIcon";
      EXPECT_EQ(icon->getPosition(), Vec2(82, 94));
      EXPECT_EQ(check->getRenderFile(), "res/common/common_demand_duigou.png");
      EXPECT_EQ(check->getPosition(), Vec2(105, 70));
      EXPECT_FALSE(check->isVisible());
      person->isShowPaoPao(true);
      person->isShowDuihao(true);
      EXPECT_TRUE(bubble->isVisible());
      EXPECT_TRUE(check->isVisible());
      runSeconds(1);
      // After 1 s the pulse is at its upper end, 1.1 times the room's scale: 0.88 for 0.8 and 3.3
      // for 3.0. A pulse that ignored the room's scale would miss at least one of them.
      EXPECT_NEAR(bubble->getScale(), c.scale * 1.1f, 0.01f) << "it pulses around its scale";
      person->setPersonPosition({320, 400}, 1.0f);
      EXPECT_EQ(childrenWithPicture(find(person, "Panel_2"), "res/common/common_demand.png").size(), 1u)
          << "placing her again keeps one bubble";
    } else {
      // Without a bubble these three calls must do nothing. A complaint from them would appear in
      // the error lines checked at the end.
      person->isShowPaoPao(true);  // nothing to show
      person->isShowDuihao(true);
      person->SetPaoPaoPosAndScale({1, 2}, 1);
    }
    person->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, MovingThereTakesPointThreeSecondsAndBringsTheBubble) {
  player->missionItemId = 10;
  player->missionRoom = ROOM_DRESS;
  PersonLayer* person = showHeroine(ROOM_DRESS);
  ASSERT_NE(person, nullptr);
  person->MoveToPersonPosition({200, 300}, 0.5f);
  const auto bubbles = childrenWithPicture(find(person, "Panel_2"), "res/common/common_demand.png");
  ASSERT_EQ(bubbles.size(), 1u) << "a missing bubble is created";
  EXPECT_EQ(bubbles.front()->getPosition(), Vec2(-370, 265));
  runSeconds(0.15f);
  reef::Node* upper = find(person, "Panel_person");
  EXPECT_GT(upper->getScale(), 0.5f);
  EXPECT_LT(upper->getScale(), 1.0f);
  runSeconds(0.2f);
  for (const char* panel : {"Panel_person", "Panel_2"}) {
    EXPECT_EQ(find(person, panel)->getPosition(), Vec2(200, 300)) << panel;
    EXPECT_FLOAT_EQ(find(person, panel)->getScale(), 0.5f) << panel;
  }
  person->SetPaoPaoPosAndScale({-100, 100}, 2.0f);
  EXPECT_EQ(bubbles.front()->getPosition(), Vec2(-100, 100));
}

TEST_F(PersonLayerTest, BlemishesGoToTheirPanelByAddTypeAndToTheirTools) {
  FakePlayForm* form = FakePlayForm::create(WINDOW_SPA);
  scene->addChild(form, formOrder(WINDOW_SPA));
  ItemBase* sponge = form->addTool(static_cast<EGameItemType>(7));
  ItemBase* towel = form->addTool(static_cast<EGameItemType>(8));
  ASSERT_NE(sponge, nullptr);
  ASSERT_NE(towel, nullptr);
  // After the room come type, id, AddType and the tools that treat the blemish. Id 3 names tools 7
  // and 8, id 1 names 8, and id 2 names 7 and 30. The types are deliberately out of order, 9, 12,
  // 9, so that sorting by type makes a difference.
  useMonsterRecords(monsterRecord(ROOM_SPA, 9, 3, 0, "{7,8}") + "," +
                    monsterRecord(ROOM_SPA, 12, 1, 1, "{8}") + "," +
                    monsterRecord(ROOM_SPA, 9, 2, 2, "{7,30}") + "," + monsterRecord(ROOM_MAKEUP, 9, 4, 0));
  PersonLayer* person = showHeroine(ROOM_SPA);
  ASSERT_NE(person, nullptr);
  person->addMonstersToPerson(ROOM_SPA);

  auto blemishesIn = [](reef::Node* panel) {
    std::vector<MonsterBase*> found;
    for (reef::Node* child : panel->getChildren())
      if (auto* monster = dynamic_cast<MonsterBase*>(child)) found.push_back(monster);
    return found;
  };
  const auto face = blemishesIn(find(person, "Panel_person"));
  const auto lower = blemishesIn(find(person, "Panel_2"));
  ASSERT_EQ(face.size(), 1u) << "AddType 0: with the face";
  ASSERT_EQ(lower.size(), 2u)
      << "AddType 1 and 2: with hair, headwear and dress; the makeup room's stays away";
  EXPECT_EQ(face.front()->getLocalZOrder(), 3);
  EXPECT_EQ(face.front()->getPosition(), Vec2(10, 20));
  EXPECT_TRUE(face.front()->isVisible()) << "placed blemishes are shown even when their record starts hidden";
  for (MonsterBase* monster : lower)
    EXPECT_TRUE(monster->getLocalZOrder() == 1 || monster->getLocalZOrder() == 2);
  // Tool 7 is named by ids 3 and 2, tool 8 by ids 3 and 1, which gives two each. Id 2 also names
  // 30, a tool this form doesn't have; that entry has to be passed over without losing the one for
  // 7.
  EXPECT_EQ(sponge->getMonsters().size(), 2u) << "the type-9 blemishes of ids 3 and 2";
  EXPECT_EQ(towel->getMonsters().size(), 2u) << "ids 3 and 1";
  // Ascending type, then list order: the type-9 blemishes come before the type-12 one.
  EXPECT_EQ(towel->getMonsters().front(), face.front());
}

TEST_F(PersonLayerTest, BlemishesWithoutAPlayFormAreOnlyShown) {
  useMonsterRecords(monsterRecord(ROOM_SPA, 9, 1, 0, "{7}"));
  PersonLayer* person = showHeroine(ROOM_SPA);
  ASSERT_NE(person, nullptr);
  person->addMonstersToPerson(ROOM_SPA);
  // The second call finds no records for its room, so it must neither add a blemish nor remove the
  // one already placed. The count stays at 1.
  person->addMonstersToPerson(ROOM_PHOTO);  // a room without blemishes
  size_t placed = 0;
  for (reef::Node* child : find(person, "Panel_person")->getChildren())
    placed += dynamic_cast<MonsterBase*>(child) != nullptr;
  EXPECT_EQ(placed, 1u);
}

TEST_F(PersonLayerTest, TheFaceCleanSparklesGoAboveHerForehead) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  person->showClearFaceEffect();
  reef::ParticleSystem* stars = nullptr;
  for (reef::Node* child : find(person, "Panel_person")->getChildren())
    if (auto* found = dynamic_cast<reef::ParticleSystem*>(child)) stars = found;
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->getPosition(), Vec2(8, 330));
  EXPECT_EQ(stars->getLocalZOrder(), 20);
  // Long enough for the effect to finish. The panel is then searched afresh, because the effect
  // may have been destroyed by now and the pointer in stars must not be used any more.
  runSeconds(4);
  for (reef::Node* child : find(person, "Panel_person")->getChildren())
    EXPECT_EQ(dynamic_cast<reef::ParticleSystem*>(child), nullptr) << "the sparkles go once they are done";
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonLayerTest, ThePictureRenderHoldsHerAtTheWindowSize) {
  PersonLayer* person = showHeroine();
  ASSERT_NE(person, nullptr);
  runFrames(1);
  auto* picture = dynamic_cast<reef::RenderTexture*>(person->getPictureRender());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelWidth(), 640);
  EXPECT_EQ(picture->pixelHeight(), 960);
  EXPECT_EQ(picture->getPosition(), Vec2(320, 480));
  const reef::Image image = picture->newImage(*renderer);
  // Her face at the panel origin + (0, 137): opaque; a corner: clear.
  EXPECT_EQ(image.pixel(320, 960 - (390 + 137)).a, 255);
  EXPECT_EQ(image.pixel(5, 5).a, 0);
}

// Opens the form directly through the factory, so the room, the customer and the place in the
// scene are set by hand. No role exists for customer 7, and the layer must use the role passed to
// it, ROLE_CUSTOMER_1, whose upper body is picture 1.
TEST_F(PersonLayerTest, AMissingCustomerFallsBackToTheLayersRole) {
  player->currentRoom = ROOM_MAKEUP;
  player->customerId = 7;
  auto* person = static_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(ROLE_CUSTOMER_1));
  ASSERT_NE(person, nullptr);
  scene->addChild(person);
  EXPECT_EQ(image(person, "Image_shangbanshen")->getRenderFile(), "res/person/person_body_up_1.png");
  // The fallback has to be reported, and once only. Here an empty error list would be a failure.
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

}  // namespace
}  // namespace heroine_testing
