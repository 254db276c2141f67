/*
 * Checks what blemishes do when hit: a process steps the picture's opacity, scale or position, and
 * the last hit takes the blemish out of the scene, the record list and the tools' lists. The tests
 * build a record and its blemish, call onHitStart directly and then advance time, because the
 * steps are animated and the removal comes after them. A blemish that is read after its removal is
 * held in a RefPtr. Further tests check which class the factory builds for a type number and when
 * a picture is mirrored.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "GUI/Game/Monster/MonsterGeneral.h"
#include "ToolTestSupport.h"

namespace tool_testing {
namespace {

class MonsterBaseTest : public ToolTest {
 protected:
  // Without audio the set-up stops early and tool stays null.
  void SetUp() override {
    ToolTest::SetUp();
    if (!audio) return;
    tool = addTool(ITEM_TYPE_TOOL_12);
  }

  // Whether the record (possibly deleted, so never read) is still in the list.
  bool inList(const Monster* record, int type) const {
    // A missing list for the type counts as not listed.
    const auto* records = player->getMonsterList()->getMonsters(ROOM_SPA, type);
    if (!records) return false;
    // Compares addresses only, so a record that is already deleted is never dereferenced.
    return std::any_of(records->begin(), records->end(), [&](const auto& r) { return r.get() == record; });
  }

  ItemBase* tool = nullptr;
};

// Three hits divide the full opacity of 255 into steps of 85: 255 - 85 = 170, then 85, then 0.
TEST_F(MonsterBaseTest, AFadingBlemishOfThreeHitsStepsTo170And85And0ThenDisappears) {
  const Monster* record = addRecord(MONSTER_TYPE_GENERAL_9, 1, "\"DoneNum\": 3");
  // The reference keeps the blemish alive after it leaves the scene, since the checks below still
  // read it.
  reef::RefPtr<MonsterBase> dirt(addMonster(record, {300, 500}, {tool}));
  for (int expected : {170, 85, 0}) {
    dirt->onHitStart(tool, HIT_PROCESS_FADE);
    // Half a second lets the step finish. A hit that arrives during a running step would be
    // ignored and the sequence would fall behind.
    runSeconds(0.5f);
    EXPECT_EQ(dirt->getImage()->getOpacity(), expected);
  }
  EXPECT_EQ(dirt->getRemainingHits(), 0);
  EXPECT_FALSE(dirt->getImage()->isVisible());
  // The count and the visibility are settled already, but the removal is only checked after one
  // more frame.
  runFrames(1);
  EXPECT_EQ(dirt->getParent(), nullptr) << "removed from the heroine";
  EXPECT_FALSE(inList(record, MONSTER_TYPE_GENERAL_9)) << "its record is gone, so it does not come back";
  EXPECT_TRUE(tool->getMonsters().empty());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_DONE) << "its last blemish is gone";

  // The count has to stay at 0 here and not run on to -1.
  dirt->onHitStart(tool, HIT_PROCESS_FADE);
  EXPECT_EQ(dirt->getRemainingHits(), 0) << "a fourth hit does nothing";
}

TEST_F(MonsterBaseTest, AHitDuringTheRunningStepIsIgnored) {
  MonsterBase* dirt = addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool}, "\"DoneNum\": 3");
  dirt->onHitStart(tool, HIT_PROCESS_FADE);
  // This is halfway through the step, so the next hit must not count: 3 - 1 leaves 2. At 0.55 s in
  // total the picture has moved one step only, to 255 - 85 = 170.
  runSeconds(0.25f);
  dirt->onHitStart(tool, HIT_PROCESS_FADE);
  EXPECT_EQ(dirt->getRemainingHits(), 2);
  runSeconds(0.3f);
  EXPECT_EQ(dirt->getImage()->getOpacity(), 170);
}

// One row of the table: a process, the hits needed, and the state of the picture expected after
// the first of them.
struct ProcessCase {
  EGameItemHitProcessId process;
  int doneNum;
  // After the first hit and its animation.
  float scale;
  // The picture rests at (0, 0) inside the blemish, so the offset can be compared with its
  // position directly.
  Vec2 offset;
  int opacity;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProcessCase.
void PrintTo(const ProcessCase& c, std::ostream* os) { *os << "process " << c.process; }

class MonsterProcessTest : public MonsterBaseTest, public ::testing::WithParamInterface<ProcessCase> {};

TEST_P(MonsterProcessTest, TheFirstOfTwoHitsMovesOneStepAndTheSecondFinishes) {
  const ProcessCase& c = GetParam();
  MonsterBase* dirt =
      addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool}, "\"DoneNum\": " + std::to_string(c.doneNum));
  // The second hit removes the blemish, and getParent is still called on it afterwards.
  reef::RefPtr<MonsterBase> keep(dirt);
  dirt->onHitStart(tool, c.process);
  // Slightly longer than the half-second step, so the values are read at rest and the second hit
  // is accepted.
  runSeconds(0.55f);
  EXPECT_EQ(dirt->getRemainingHits(), c.doneNum - 1);
  EXPECT_FLOAT_EQ(dirt->getImage()->getScale(), c.scale);
  EXPECT_NEAR(dirt->getImage()->getPositionX(), c.offset.x, 0.01f);
  EXPECT_NEAR(dirt->getImage()->getPositionY(), c.offset.y, 0.01f);
  EXPECT_EQ(dirt->getImage()->getOpacity(), c.opacity);
  EXPECT_NE(dirt->getParent(), nullptr);

  dirt->onHitStart(tool, c.process);
  runSeconds(0.6f);
  EXPECT_EQ(dirt->getParent(), nullptr) << "finished and removed";
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_DONE);
}

// With two hits one step is half the way: shrinking gives a scale of 0.5, and fading gives 255 /
// 2, cut down to 127. Counting changes only the number of hits left.
INSTANTIATE_TEST_SUITE_P(Processes, MonsterProcessTest,
                         ::testing::Values(ProcessCase{HIT_PROCESS_COUNT, 2, 1.0f, {0, 0}, 255},
                                           ProcessCase{HIT_PROCESS_SHRINK, 2, 0.5f, {0, 0}, 255},
                                           ProcessCase{HIT_PROCESS_FADE, 2, 1.0f, {0, 0}, 127},
                                           ProcessCase{HIT_PROCESS_DROP, 2, 1.0f, {0, -150}, 255},
                                           // Flying away only counts until the last hit.
                                           ProcessCase{HIT_PROCESS_FLY_AWAY, 2, 1.0f, {0, 0}, 255}),
                         testing_names::Printed());

TEST_F(MonsterBaseTest, TheLastFlyAwayHitMovesLeftWhileShrinking) {
  MonsterBase* hair = addMonster(MONSTER_TYPE_GENERAL_12, 1, {300, 500}, {tool}, "\"DoneNum\": 2");
  reef::RefPtr<MonsterBase> keep(hair);
  hair->onHitStart(tool, HIT_PROCESS_FLY_AWAY);
  // One frame is enough here, because the first of the two hits only counts and starts no
  // animation that would block the second.
  runFrames(1);
  hair->onHitStart(tool, HIT_PROCESS_FLY_AWAY);
  // The last flight takes a quarter of a second, in which the picture moves 80 units left and
  // shrinks to nothing.
  runSeconds(0.25f);
  EXPECT_NEAR(hair->getImage()->getPositionX(), -80, 0.01f);
  EXPECT_FLOAT_EQ(hair->getImage()->getScale(), 0.0f);
  runFrames(2);
  EXPECT_EQ(hair->getParent(), nullptr);
}

TEST_F(MonsterBaseTest, CompletingAtOnceHidesAndCompletesTheToolHalfASecondLater) {
  // The record names no DoneNum, and a single hit is then enough.
  MonsterBase* spot = addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool});
  spot->onHitStart(tool, HIT_PROCESS_COMPLETE);
  runFrames(1);
  EXPECT_FALSE(spot->getImage()->isVisible());
  EXPECT_EQ(tool->getState(), ItemBase::kStateIdle) << "the tool is released at once";
  EXPECT_TRUE(tool->isReleased());
  EXPECT_NE(use(ITEM_TYPE_TOOL_12), ITEM_USE_DONE);
  // The blemish is not held by a reference, so from here on only the tool's state is read.
  runSeconds(0.5f);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_DONE);
}

TEST_F(MonsterBaseTest, ABlemishWithoutPictureIgnoresEveryHit) {
  MonsterBase* spot = addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool}, "\"DefaultPic\": \"NA\"");
  EXPECT_EQ(spot->getImage(), nullptr);
  EXPECT_EQ(spot->getContentSize(), reef::Size());
  // The first hit must already be ignored: the count stays at 1 and no tool is remembered as the
  // current one.
  for (EGameItemHitProcessId process : {HIT_PROCESS_COUNT, HIT_PROCESS_FADE, HIT_PROCESS_COMPLETE}) {
    spot->onHitStart(tool, process);
  }
  runSeconds(1);
  EXPECT_EQ(spot->getRemainingHits(), 1);
  EXPECT_EQ(spot->getItem(), nullptr);
}

TEST_F(MonsterBaseTest, TheRecordPlacesScalesRotatesAndShowsThePicture) {
  // Scale is given in tenths, so 15 becomes 1.5. The content size stays that of the unscaled
  // picture, 20 x 20 and not 30 x 30.
  MonsterBase* spot = addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {},
                                 "\"Visible\": 0, \"Scale\": 15, \"Rotation\": 30");
  EXPECT_FALSE(spot->getImage()->isVisible());
  EXPECT_FLOAT_EQ(spot->getImage()->getScale(), 1.5f);
  EXPECT_FLOAT_EQ(spot->getImage()->getRotation(), 30.0f);
  EXPECT_EQ(spot->getContentSize(), reef::Size(20, 20));
}

TEST_F(MonsterBaseTest, ABlemishListedByTwoToolsLeavesBothWhenOneFinishesIt) {
  ItemBase* other = addTool(ITEM_TYPE_TOOL_19, {200, 100});
  reef::RefPtr<MonsterBase> dirt(addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool, other}));
  // Gives the other tool something left to do, so its list must shrink to this one entry and not
  // become empty.
  MonsterBase* second = addMonster(MONSTER_TYPE_GENERAL_9, 2, {400, 500}, {other});
  dirt->onHitStart(tool, HIT_PROCESS_COUNT);
  runFrames(2);
  EXPECT_EQ(dirt->getParent(), nullptr);
  EXPECT_EQ(other->getMonsters(), std::vector<MonsterBase*>{second});
  EXPECT_EQ(use(ITEM_TYPE_TOOL_19), ITEM_USE_NONE) << "only the finishing tool counts it";
  // The other tool goes on working without touching the removed one.
  carry(other, {300, 500});
  // The tool is held where the removed blemish was. The remaining one lies 100 units to the right,
  // so no current blemish may be found.
  runSeconds(1);
  release({300, 500});
  EXPECT_EQ(other->getCurrMonster(), nullptr);
}

TEST_F(MonsterBaseTest, ABlemishOutlivingItsToolIsNotFinishedByIt) {
  MonsterBase* dirt = addMonster(MONSTER_TYPE_GENERAL_9, 1, {300, 500}, {tool}, "\"DoneNum\": 1");
  dirt->onHitStart(tool, HIT_PROCESS_FADE);
  // Called before any frame has run, so the fade has only just begun when the tool goes.
  tool->removeFromParent(true);  // the room form goes away mid-fade
  // The pointer must not be used after the removal.
  tool = nullptr;
  runFrames(1);
  runSeconds(0.6f);
  // The fade still runs to its end and hides the picture, although the blemish has lost its tool.
  EXPECT_EQ(dirt->getItem(), nullptr);
  EXPECT_FALSE(dirt->getImage()->isVisible());
  EXPECT_NE(dirt->getParent(), nullptr) << "no tool to remove it, and nothing dangling";
}

// The type is a plain int so that the table can also hold numbers outside the known range.
struct FactoryCase {
  int type;
  const char* widget;
};
void PrintTo(const FactoryCase& c, std::ostream* os) { *os << "type " << c.type << " " << c.widget; }

class MonsterFactoryTest : public ToolTest, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(MonsterFactoryTest, BuildsTheClassOfTheType) {
  const FactoryCase& c = GetParam();
  MonsterBase* monster = MonsterFactory::instance()->Create(addRecord(c.type, 1));
  // Stops the test here on null, because the next line dereferences the result.
  ASSERT_NE(monster, nullptr);
  EXPECT_STREQ(monster->typeName(), c.widget);
}

// Numbers outside the range, such as 41 and -7, fall back to MonsterGeneral. The two values that
// are refused, -1 and 40, have their own test below.
INSTANTIATE_TEST_SUITE_P(
    Types, MonsterFactoryTest,
    ::testing::Values(FactoryCase{0, "MonsterPaomo"}, FactoryCase{5, "MonsterPaomo"},
                      FactoryCase{2, "MonsterChuifengji"}, FactoryCase{3, "MonsterGeneral"},
                      FactoryCase{9, "MonsterGeneral"}, FactoryCase{16, "MonsterGeneral"},
                      FactoryCase{6, "MonsterShuizi"}, FactoryCase{7, "MonsterShuidi"},
                      FactoryCase{8, "MonsterDouDou"}, FactoryCase{11, "MonsterTiepian"},
                      FactoryCase{13, "MonsterYandai"}, FactoryCase{17, "MonsterReplace"},
                      FactoryCase{18, "MonsterReplace"}, FactoryCase{27, "MonsterReplace"},
                      FactoryCase{39, "MonsterReplace"}, FactoryCase{41, "MonsterGeneral"},
                      FactoryCase{-7, "MonsterGeneral"}),
    testing_names::Printed());

TEST_F(MonsterBaseTest, TheFactoryRefusesNoTypeAndTheCount) {
  for (int type : {-1, 40}) {
    // Clears the log so that the second pass cannot succeed on the line written by the first.
    reef::clearErrorLines();
    EXPECT_EQ(MonsterFactory::instance()->Create(addRecord(type, 1)), nullptr) << type;
    EXPECT_TRUE(loggedAssertion("Classes/GUI/Game/Monster/MonsterFactory", "Create", 89)) << type;
  }
  EXPECT_EQ(MonsterFactory::instance()->Create(nullptr), nullptr);
}

// Both conditions must hold: types 13, 14 and 27 are mirrored with flag 1, while 9 and 28 keep a
// scale of 1 in spite of it.
TEST_F(MonsterBaseTest, MirroringFollowsTypeAndFlag) {
  struct Case {
    int type, flag;
    float scaleX;
  };
  for (const Case& c : {Case{14, 1, -1}, Case{14, 0, 1}, Case{9, 1, 1}, Case{27, 1, -1}, Case{28, 1, 1},
                        Case{13, 1, -1}, Case{13, 0, 1}}) {
    // The id is different for each pair of type and flag: 14 with flag 1 gives 129, 14 with flag 0
    // gives 128.
    MonsterBase* monster =
        addMonster(c.type, 100 + c.type * 2 + c.flag, {300, 500}, {}, "\"Flag\": " + std::to_string(c.flag));
    ASSERT_NE(monster, nullptr);
    EXPECT_FLOAT_EQ(monster->getImage()->getScaleX(), c.scaleX) << "type " << c.type << " flag " << c.flag;
  }
}

}  // namespace
}  // namespace tool_testing
