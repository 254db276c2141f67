// The heroine's reactions on the shipped reaction skeletons and voice lines:
// which tool at which moment gives which face, the face's pieces during a
// reaction and none after it, the voice without chatter, and the glance at
// the next tool after 8 s without a touch.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GUI/Game/HeroineReactions.h"
#include "HeroineTest.h"
#include "anim/RegionAttachment.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "render/Image.h"
#include "render/RenderTexture.h"

namespace heroine_testing {
namespace {

// Helpers for tests that hang a HeroineReactions node on a heroine and read back what it does: the
// voice lines from the recorded audio calls, the face from the attachments in the skeleton's
// slots.
class HeroineReactionsTest : public HeroineTest {
 protected:
  // Counts the recorded effects that carry this reaction's voice file, each match adding 1. The
  // count runs on from the last clearCalls(), so a test clears first when it wants the lines of
  // one step only.
  size_t voiceCount(HeroineReaction reaction) const {
    size_t count = 0;
    for (const reef::AudioCall& call : audio->calls())
      count += call.operation == "playEffect" && call.file == HeroineReactions::voiceFile(reaction);
    return count;
  }
  // The name of the picture a slot holds now, or "" when it holds none. A slot that does not exist
  // and an attachment that is no region give "" too; the type is checked first because the cast
  // after it is unchecked.
  static std::string shown(reef::SkeletonAnimation* skeleton, const char* slotName) {
    const reef::Slot* slot = skeleton->findSlot(slotName);
    if (!slot || !slot->attachment || slot->attachment->type() != reef::AttachmentType::Region) return "";
    return static_cast<const reef::RegionAttachment*>(slot->attachment)->region().name;
  }
  reef::ui::ImageView* eyeball(PersonLayer* person, const char* name) {
    return find<reef::ui::ImageView>(person, name);
  }
  // Hangs the reactions on Panel_person, the parent that then keeps them, and gives them both
  // eyeballs to move. The role must be the one the heroine was shown with, as it chooses the
  // colours of the pieces. When create() fails the result is null and nothing is added, so callers
  // assert on it.
  HeroineReactions* reactionsOn(PersonLayer* person, EGameRole role = ROLE_CUSTOMER_0) {
    auto* reactions = HeroineReactions::create(role, eyeball(person, "Image_eyeball_left"),
                                               eyeball(person, "Image_eyeball_right"));
    if (reactions) find(person, "Panel_person")->addChild(reactions, HeroineReactions::kOrder);
    return reactions;
  }
};

TEST_F(HeroineReactionsTest, TheToolKindAndTheMomentChooseTheReaction) {
  struct Case {
    int tool;
    ToolMoment moment;
    HeroineReaction expected;
  };
  // The same tool can answer differently at another moment, so each row pairs the two. The tool is
  // a plain int so that 99, which has no reaction, can stand in the table beside the named kinds.
  const Case cases[] = {
      {ITEM_TYPE_TOOL_1, ToolMoment::Working, HeroineReaction::Squeeze},     // shower
      {ITEM_TYPE_ZHENGLIAN, ToolMoment::Working, HeroineReaction::Squeeze},  // steamer
      {ITEM_TYPE_TOOL_34, ToolMoment::Working, HeroineReaction::Squeeze},    // perfume spray
      {ITEM_TYPE_QUDOU_10, ToolMoment::Working, HeroineReaction::Ouch},      // pimple press
      {ITEM_TYPE_TOOL_16, ToolMoment::Working, HeroineReaction::Ouch},       // tweezers
      {ITEM_TYPE_HAIR, ToolMoment::Working, HeroineReaction::Giggle},        // hair band
      {ITEM_TYPE_TOOL_23, ToolMoment::Working, HeroineReaction::Giggle},     // blush brush
      {ITEM_TYPE_TOOL_12, ToolMoment::Working, HeroineReaction::Giggle},     // cotton swab
      {ITEM_TYPE_TIEPIAN_13, ToolMoment::Working, HeroineReaction::None},    // a patch going on
      {ITEM_TYPE_REPLACE_40, ToolMoment::Working, HeroineReaction::None},    // a dress is chosen, not dragged
      {ITEM_TYPE_QUDOU_11, ToolMoment::Done, HeroineReaction::Happy},        // the last pimple gone
      {ITEM_TYPE_TOOL_8, ToolMoment::Done, HeroineReaction::Happy},          // the water stains gone
      {ITEM_TYPE_REPLACE_40, ToolMoment::Done, HeroineReaction::None},
      {ITEM_TYPE_REPLACE_20, ToolMoment::Done, HeroineReaction::None},     // a hair style: surprised instead
      {ITEM_TYPE_TIEPIAN_14, ToolMoment::Removed, HeroineReaction::Ouch},  // a patch pulled off
      {ITEM_TYPE_TOOL_15, ToolMoment::Removed, HeroineReaction::None},
      {ITEM_TYPE_NONE, ToolMoment::Working, HeroineReaction::None},
      {99, ToolMoment::Done, HeroineReaction::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeroineReactions::reactionFor(c.tool, c.moment), c.expected)
        << "tool " << c.tool << (c.moment == ToolMoment::Done ? " done" : " working");
}

TEST_F(HeroineReactionsTest, AReactionShowsItsFaceAndVoiceThenLeavesTheFaceAsItWas) {
  struct Case {
    HeroineReaction reaction;
    const char* animation;
    const char* eye;    // the left eye's piece while it plays
    const char* mouth;  // the mouth's piece
  };
  // The number that ends a piece's name follows the customer: 0 here for the default role, 2 for
  // ROLE_CUSTOMER_2 in the touch test below. Happy and Delighted show the same eye and mouth, so
  // only the animation's name tells them apart.
  const Case cases[] = {
      {HeroineReaction::Happy, "happy", "person_rx_eye_happy_l_0", "person_rx_mouth_open_0"},
      {HeroineReaction::Delighted, "delighted", "person_rx_eye_happy_l_0", "person_rx_mouth_open_0"},
      {HeroineReaction::Squeeze, "squeeze", "person_rx_eye_squeeze_l_0", "person_rx_mouth_tight_0"},
      {HeroineReaction::Ouch, "ouch", "person_rx_eye_squeeze_l_0", "person_rx_mouth_ouch_0"},
      {HeroineReaction::Giggle, "giggle", "person_rx_eye_happy_l_0", "person_rx_mouth_giggle_0"},
      {HeroineReaction::Surprised, "surprised", "person_rx_eye_wide_l_0", "person_rx_mouth_o_0"},
  };
  PersonLayer* person = showHeroine(ROOM_SPA);
  ASSERT_NE(person, nullptr);
  HeroineReactions* reactions = reactionsOn(person);
  ASSERT_NE(reactions, nullptr);
  reef::SkeletonAnimation* face = reactions->getSkeleton();
  ASSERT_NE(face, nullptr);
  runFrames(1);
  EXPECT_EQ(shown(face, "mouth"), "") << "no reaction: her own face";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    // Forgets the lines of the reactions before, so the count of 1 below belongs to this one.
    audio->clearCalls();
    reactions->play(c.reaction);
    runFrames(6);
    EXPECT_EQ(reactions->current(), c.reaction);
    ASSERT_NE(face->getCurrent(0), nullptr);
    EXPECT_EQ(face->getCurrent(0)->animationName(), c.animation);
    EXPECT_EQ(shown(face, "eye_l"), c.eye);
    EXPECT_EQ(shown(face, "mouth"), c.mouth);
    EXPECT_EQ(voiceCount(c.reaction), 1u);
    // Long enough for each reaction to run out. The next round then starts from her own face, and
    // a piece left in a slot is caught here instead of being covered by the next reaction.
    runSeconds(2);
    EXPECT_EQ(reactions->current(), HeroineReaction::None);
    for (const char* slot : {"eye_l", "eye_r", "brow_l", "brow_r", "mouth", "cheek_l", "cheek_r"})
      EXPECT_EQ(shown(face, slot), "") << slot << " stays after the reaction";
  }
}

// Each reaction changes her face and nothing else, in every customer's colours;
// with LAGOONA_SCREENSHOT_DIR the faces make docs/screenshots/heroine_reactions.png.
TEST_F(HeroineReactionsTest, EveryReactionChangesHerFaceAndNothingElseInEachCustomer) {
  // None comes first on purpose: its picture is the plain face that the six others are compared
  // with.
  const HeroineReaction all[] = {
      HeroineReaction::None, HeroineReaction::Happy,  HeroineReaction::Delighted, HeroineReaction::Squeeze,
      HeroineReaction::Ouch, HeroineReaction::Giggle, HeroineReaction::Surprised};
  constexpr int kCount = sizeof(all) / sizeof(all[0]);
  // Her head at the layout place (panels at 320, 390): sheet 130..390 x 16..316, rows from the top.
  constexpr int kLeft = 180, kTop = 196, kWidth = 280, kHeight = 300;
  // One column for each reaction and one row for each customer: 7 x 280 = 1960 pixels wide and 3 x
  // 300 = 900 high.
  reef::Image sheet(kWidth * kCount, kHeight * 3);
  for (int role = 0; role < 3; ++role) {
    SCOPED_TRACE("customer " + std::to_string(role));
    PersonLayer* person = showHeroine(ROOM_MAKEUP, static_cast<EGameRole>(role));
    ASSERT_NE(person, nullptr);
    person->PlayPersonAniAndBlink(false);
    // Her hair and tail hold still, so only the face can differ.
    for (reef::SkeletonAnimation* still : {person->getHairSkeleton(), person->getTailSkeleton()})
      if (still) still->setTimeScale(0);
    HeroineReactions* reactions = reactionsOn(person, static_cast<EGameRole>(role));
    ASSERT_NE(reactions, nullptr);
    reef::Image plain;
    for (int i = 0; i < kCount; ++i) {
      // The false keeps the voice out; only the picture matters here.
      reactions->play(all[i], false);
      runFrames(18);  // the pieces settled, mid-reaction
      auto* target = dynamic_cast<reef::RenderTexture*>(person->getPictureRender());
      ASSERT_NE(target, nullptr);
      const reef::Image picture = target->newImage(*renderer);
      if (i == 0) plain = picture;
      // Pixels that differ from the plain picture, counted apart for the box around her head and
      // for the rest of the picture.
      long inside = 0, outside = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
          const reef::Color4B a = picture.pixel(x, y), b = plain.pixel(x, y);
          // The three colour differences are summed, and alpha is left out. Differences of 10, 8
          // and 6 make 24 and still count as equal; 25 counts as a change.
          const bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
          // The box is half open: columns 180 to 459 and rows 196 to 495.
          const bool face = x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
          (face ? inside : outside) += differs;
        }
      // The first picture is the plain one itself and would differ nowhere. For the others 400
      // changed pixels of the box's 84,000 are the least that counts as visible, while a single
      // one outside it fails.
      if (i > 0) {
        EXPECT_GT(inside, 400) << HeroineReactions::animationName(all[i]) << " barely shows";
        EXPECT_EQ(outside, 0) << HeroineReactions::animationName(all[i]) << " reaches off her face";
      }
      // Copies the head into its cell of the sheet: Delighted (i = 2) of customer 1 starts at
      // column 560, row 300.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          sheet.setPixel(i * kWidth + x, role * kHeight + y, picture.pixel(kLeft + x, kTop + y));
      // Lets the reaction end, so the next picture shows one reaction only.
      runSeconds(2);
    }
    // The reactions hang below her and leave with her. Draining the pool releases what is still
    // waiting there before the next customer is built; neither pointer may be used after this.
    person->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
  if (const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(sheet.saveToFile(std::string(folder) + "/heroine_reactions.png"));
  }
}

// Two separate limits are followed here: the face answers a tool once per touch, and the voice
// rests for a while whatever the touches do. noteTouch() lifts the first but not the second.
TEST_F(HeroineReactionsTest, AToolReactsOncePerTouchWithoutRestartingAndTheVoiceRests) {
  PersonLayer* person = showHeroine(ROOM_SPA, ROLE_CUSTOMER_2);
  ASSERT_NE(person, nullptr);
  HeroineReactions* reactions = reactionsOn(person, ROLE_CUSTOMER_2);
  ASSERT_NE(reactions, nullptr);
  audio->clearCalls();
  reactions->noteTouch();
  reactions->onToolMoment(ITEM_TYPE_TOOL_1, ToolMoment::Working);
  runFrames(30);
  // Taken in the middle of the reaction. Had the second play() restarted the animation, one frame
  // later its time would be far below this value.
  const double halfway = reactions->getSkeleton()->getCurrent(0)->trackTime();
  reactions->play(HeroineReaction::Squeeze);  // asked again while it plays
  runFrames(1);
  EXPECT_GT(reactions->getSkeleton()->getCurrent(0)->trackTime(), halfway) << "restarted";
  EXPECT_EQ(shown(reactions->getSkeleton(), "eye_l"), "person_rx_eye_squeeze_l_2") << "her own colours";
  runSeconds(1.5f);
  reactions->onToolMoment(ITEM_TYPE_TOOL_1, ToolMoment::Working);  // the same touch, the shower still on
  runFrames(1);
  EXPECT_EQ(reactions->current(), HeroineReaction::None) << "once per touch";
  reactions->noteTouch();  // the next touch, within the voice's rest
  reactions->onToolMoment(ITEM_TYPE_TOOL_1, ToolMoment::Working);
  runFrames(1);
  EXPECT_EQ(reactions->current(), HeroineReaction::Squeeze);
  // The face played again for the new touch but the line did not. The count of 1 also covers the
  // repeated play() above, which added no line.
  EXPECT_EQ(voiceCount(HeroineReaction::Squeeze), 1u) << "the same line twice in a row";
  // Outlasts the voice's rest, so the next touch brings the second line.
  runSeconds(3);
  reactions->noteTouch();
  reactions->onToolMoment(ITEM_TYPE_TOOL_1, ToolMoment::Working);
  EXPECT_EQ(voiceCount(HeroineReaction::Squeeze), 2u);
  reactions->play(HeroineReaction::Happy, false);  // the wish's laugh speaks for it
  EXPECT_EQ(voiceCount(HeroineReaction::Happy), 0u);
}

TEST_F(HeroineReactionsTest, AfterEightSecondsWithoutATouchHerEyesGlanceAtTheNextToolAndComeBack) {
  auto* form = FakePlayForm::create(WINDOW_SPA);
  scene->addChild(form, formOrder(WINDOW_SPA));
  ItemBase* done = form->addTool(ITEM_TYPE_XIFAYE);
  ItemBase* next = form->addTool(ITEM_TYPE_TOOL_1);
  ASSERT_TRUE(done && next);
  // The two tools stand on opposite sides of her, so the sign of the eye's sideways move shows
  // which one she looks at.
  done->getItemImage()->setPosition({100, 100});
  next->getItemImage()->setPosition({600, 100});  // to her right, low
  done->setItemUse(ITEM_USE_DONE);
  PersonLayer* person = showHeroine(ROOM_SPA);
  ASSERT_NE(person, nullptr);
  HeroineReactions* reactions = reactionsOn(person);
  ASSERT_NE(reactions, nullptr);
  reef::ui::ImageView* left = eyeball(person, "Image_eyeball_left");
  // Kept before any glance, as the place the eye must come back to exactly.
  const reef::Vec2 home = left->getPosition();

  runSeconds(7);
  reactions->noteTouch();  // a touch: the wait starts again
  // 14.5 s have passed in all but only 7.5 s since the touch, which is short of the 8 s wait. The
  // one second that follows makes it 8.5 s, and the glance is under way.
  runSeconds(7.5f);
  EXPECT_FALSE(reactions->isGlancing());
  EXPECT_EQ(left->getPosition(), home);
  runSeconds(1);
  ASSERT_TRUE(reactions->isGlancing());
  const reef::Vec2 moved = left->getPosition() - home;
  // The eye moves a fixed distance towards the tool, however far away the tool is. With y pointing
  // up, a negative y is a look down.
  EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y), HeroineReactions::kGlanceReach, 0.5f);
  EXPECT_GT(moved.x, 0) << "towards the tool still to use, not the finished one";
  EXPECT_LT(moved.y, 0);
  runSeconds(2);
  EXPECT_FALSE(reactions->isGlancing());
  EXPECT_EQ(left->getPosition(), home);
  EXPECT_EQ(reactions->current(), HeroineReaction::None) << "a glance is no reaction";
  // Now both tools are done, so the next long wait finds no target.
  next->setItemUse(ITEM_USE_DONE);
  runSeconds(9);
  EXPECT_FALSE(reactions->isGlancing()) << "nothing left to use";
}

TEST_F(HeroineReactionsTest, WithoutItsSkeletonShesStillAndTheVoiceStillSpeaks) {
  const std::filesystem::path overlay = std::filesystem::path(temp.path()) / "overlay";
  std::filesystem::create_directories(overlay / "res/person/reaction");
  // Customer 1's skeleton file, broken so that it cannot be parsed. The stream is a temporary and
  // closes at the end of this statement, so the file is complete before it is read.
  std::ofstream(overlay / "res/person/reaction/reaction1.json") << "{ not json";
  std::vector<std::string> paths = reef::FileUtils::instance().searchPaths();
  // The overlay goes first, so its broken file is found before the good one, and everything it
  // lacks still comes from the other paths. This must happen before reactionsOn(), since the
  // skeleton is loaded while the reactions are created.
  paths.insert(paths.begin(), overlay.string());
  reef::FileUtils::instance().setSearchPaths(paths);
  PersonLayer* person = showHeroine(ROOM_SPA, ROLE_CUSTOMER_1);
  ASSERT_NE(person, nullptr);
  HeroineReactions* reactions = reactionsOn(person, ROLE_CUSTOMER_1);
  ASSERT_NE(reactions, nullptr);
  // create() still succeeds without a skeleton, so code that uses getSkeleton() has to expect
  // null.
  EXPECT_EQ(reactions->getSkeleton(), nullptr);
  audio->clearCalls();
  reactions->play(HeroineReaction::Ouch);
  runFrames(2);
  EXPECT_EQ(voiceCount(HeroineReaction::Ouch), 1u);
  // The failed load is not silent: it leaves a line in the error log.
  EXPECT_FALSE(reef::errorLines().empty());
}

}  // namespace
}  // namespace heroine_testing
