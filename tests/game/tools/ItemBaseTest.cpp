/*
 * Handles tools the way a finger would: press, moveTo, dragTo and release move them, while
 * runFrames and runSeconds let the hit, fade and glide animations pass. Tests then read the tool's
 * state, the blemish's remaining hits and the progress that use() gives for the tool type. An
 * ordinary hit runs from idle through dragged, hitting and hit applied, then back to idle with a
 * glide home. The painting tests use MonsterShader boards instead, where the painted share decides
 * between part and done. Remaining cases cover sounds, picture choices, drawing order and
 * interrupted glides.
 */
#include <gtest/gtest.h>

#include "GUI/Game/Monster/MonsterShader.h"
#include "ToolTestSupport.h"

namespace tool_testing {
namespace {

class ItemBaseTest : public ToolTest {
 protected:
  // Tools rest at kHome and blemishes sit at kFace, about 447 units away, so a press at home does
  // not touch the blemish.
  const Vec2 kHome{100, 100};
  const Vec2 kFace{300, 500};
};

TEST_F(ItemBaseTest, ADraggedToolHitsTheBlemishUnderItAndGlidesHomeWhenReleased) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  const Monster* record = addRecord(MONSTER_TYPE_GENERAL_9, 1);
  // The reference keeps the blemish alive after the hit removes it from its parent, so getParent()
  // can still be asked below.
  reef::RefPtr<MonsterBase> dirt(addMonster(record, kFace, {cotton}));
  ASSERT_NE(cotton->getAniNode(), nullptr);

  press(kHome);
  EXPECT_EQ(cotton->getState(), ItemBase::kStateDragged);
  EXPECT_EQ(cotton->getItemImage()->getOpacity(), 0) << "the animation node shows instead";
  EXPECT_TRUE(cotton->getAniNode()->isVisible());
  EXPECT_FALSE(cotton->getBaseImage()->isVisible());
  runFrames(10);
  dragTo(kHome, kFace, 20);
  // The tool goes on following the finger during a hit: image and animation node must both end at
  // (301, 500).
  moveTo(kFace + Vec2(1, 0));
  EXPECT_EQ(cotton->getState(), ItemBase::kStateHitting);
  EXPECT_EQ(cotton->getCurrMonster(), dirt.get());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_PART);
  EXPECT_EQ(cotton->getItemImage()->getPosition(), kFace + Vec2(1, 0));
  EXPECT_EQ(cotton->getAniNode()->getPosition(), kFace + Vec2(1, 0));
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_MIANQIAN)});

  runSeconds(0.5f);  // the hit animation
  // The hit counts when its animation ends, but the blemish leaves the monster list only after the
  // fade. The tool reads as done once that list is empty.
  EXPECT_EQ(cotton->getState(), ItemBase::kStateHitApplied);
  EXPECT_EQ(dirt->getRemainingHits(), 0);
  runSeconds(0.55f);  // the fade, then the removal
  EXPECT_EQ(dirt->getParent(), nullptr);
  EXPECT_EQ(player->getMonsterList()->getMonsters(0, MONSTER_TYPE_GENERAL_9), nullptr);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_DONE);

  release(kFace + Vec2(1, 0));
  EXPECT_EQ(cotton->getState(), ItemBase::kStateIdle);
  runSeconds(0.25f);
  const Vec2 halfway = cotton->getItemImage()->getPosition();
  // The whole way is about 447 units, so these two bounds only fix that the tool is well under way
  // and not yet home.
  EXPECT_GT(halfway.distance(kFace), 100) << "eased out: most of the way after half the time";
  EXPECT_GT(halfway.distance(kHome), 1);
  runSeconds(0.3f);
  EXPECT_EQ(cotton->getItemImage()->getPosition(), kHome);
  EXPECT_EQ(cotton->getAniNode()->getPosition(), kHome);
  EXPECT_EQ(cotton->getItemImage()->getOpacity(), 255);
  EXPECT_FALSE(cotton->getAniNode()->isVisible());
  EXPECT_TRUE(cotton->getBaseImage()->isVisible());
}

TEST_F(ItemBaseTest, ReleasingBeforeTheHitAnimationEndsLeavesTheBlemishUnhit) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  MonsterBase* dirt = addMonster(MONSTER_TYPE_GENERAL_9, 1, kFace, {cotton});
  carry(cotton, kFace);
  EXPECT_EQ(cotton->getState(), ItemBase::kStateHitting);
  // 0.2 s is short of the 0.5 s hit animation, so the release cancels the hit. The full second
  // afterwards shows that no late hit lands.
  runSeconds(0.2f);
  release(kFace);
  runSeconds(1);
  EXPECT_EQ(dirt->getRemainingHits(), 1);
  EXPECT_NE(dirt->getParent(), nullptr);
  EXPECT_EQ(cotton->getItemImage()->getPosition(), kHome);
}

TEST_F(ItemBaseTest, ABlemishWithNoHitsLeftIsNotTriggeredAndTheToolMovesOn) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  MonsterBase* dirt = addMonster(MONSTER_TYPE_GENERAL_9, 1, kFace, {cotton}, "\"DoneNum\": 0");
  // DoneNum 0 leaves no hits from the start. The tool still takes the blemish as its current one
  // but stays dragged, so it is free to move on.
  carry(cotton, kFace);
  EXPECT_EQ(cotton->getState(), ItemBase::kStateDragged);
  EXPECT_EQ(cotton->getCurrMonster(), dirt);
  moveTo(kFace + Vec2(30, 0));
  EXPECT_EQ(cotton->getItemImage()->getPosition(), kFace + Vec2(30, 0));
  runSeconds(1);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_12), ITEM_USE_NONE);
}

TEST_F(ItemBaseTest, TheMoveRangeKeepsTheToolInsideAndAnEmptyRangeDoesNot) {
  // The range is an origin and a size, so x and y both run from 100 to 300: (500, 700) is held at
  // (300, 300), and (20, 150) at (100, 150).
  ItemBase* fenced = addTool(ITEM_TYPE_TOOL_23, {150, 150});
  press({150, 150});
  moveTo({500, 700});
  EXPECT_EQ(fenced->getItemImage()->getPosition(), Vec2(300, 300)) << "the range {100,100,200,200}";
  moveTo({20, 150});
  EXPECT_EQ(fenced->getItemImage()->getPosition(), Vec2(100, 150));
  release({20, 150});

  ItemBase* free = addTool(ITEM_TYPE_TOOL_12, {400, 100});
  press({400, 100});
  moveTo({600, 900});
  EXPECT_EQ(free->getItemImage()->getPosition(), Vec2(600, 900));
  release({600, 900});
}

TEST_F(ItemBaseTest, TheToolJumpsUnderTheFingerAndFollowsIt) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  // The press is off centre by (10, -5); the image moves to the finger instead of keeping that
  // offset.
  press(kHome + Vec2(10, -5));
  EXPECT_EQ(cotton->getItemImage()->getPosition(), kHome + Vec2(10, -5)) << "it jumps under the finger";
  moveTo({250, 250});
  EXPECT_EQ(cotton->getItemImage()->getPosition(), Vec2(250, 250));
}

TEST_F(ItemBaseTest, PaintingMarksTheToolUsedAndTheCoveredPictureCompletesIt) {
  ItemBase* brush = addTool(ITEM_TYPE_TOOL_22, kHome);
  auto* blush = addMonster<MonsterShader>(MONSTER_TYPE_SHADER_20, 1, kFace, {brush},
                                          "\"GraphicsBoardMode\": 0, \"BrushImg\": \"res/tools/brush.png\"");
  press(kHome);
  EXPECT_TRUE(blush->isDrawing());
  // Four rows, each swept from x 291 to 309 around the picture's centre at 300, cover enough of it
  // to complete. Every move gets a frame of its own.
  for (float y : {493.f, 499.f, 505.f, 509.f}) {
    moveTo({291, y});
    runFrames(1);
    moveTo({309, y});
    runFrames(1);
  }
  // Completion is judged on release: with all rows painted the tool still reads as part until the
  // finger lifts.
  EXPECT_EQ(use(ITEM_TYPE_TOOL_22), ITEM_USE_PART);
  release({309, 509});
  EXPECT_FALSE(blush->isDrawing());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_22), ITEM_USE_DONE);
}

TEST_F(ItemBaseTest, AHalfPaintedPictureLeavesTheToolUsed) {
  ItemBase* brush = addTool(ITEM_TYPE_TOOL_22, kHome);
  addMonster<MonsterShader>(MONSTER_TYPE_SHADER_20, 1, kFace, {brush},
                            "\"GraphicsBoardMode\": 0, \"BrushImg\": \"res/tools/brush.png\"");
  press(kHome);
  // A single row at 505 leaves too much of the picture bare to complete it.
  moveTo({291, 505});
  moveTo({309, 505});
  release({309, 505});
  EXPECT_EQ(use(ITEM_TYPE_TOOL_22), ITEM_USE_PART);
}

TEST_F(ItemBaseTest, AnEraserIsDoneOnlyOnceItHasRubbedPaintedMakeUpClean) {
  ItemBase* brush = addTool(ITEM_TYPE_TOOL_22, kHome);
  // Placed 60 units above the brush, so that a press at either home picks up the right tool.
  ItemBase* remover = addTool(ITEM_TYPE_TOOL_24, kHome + Vec2(0, 60));
  auto* blush = addMonster<MonsterShader>(MONSTER_TYPE_SHADER_20, 1, kFace, {brush, remover},
                                          "\"GraphicsBoardMode\": 0, \"BrushImg\": \"res/tools/brush.png\"");
  // One full use of a tool: pick it up at home, sweep the rows, let go at the last row. The
  // closing 0.6 s outlasts the glide, so the next press finds the tool at home. The rows must not
  // be empty, since the last one is read through end() - 1.
  const auto strokeOver = [&](ItemBase* tool, std::initializer_list<float> rows) {
    press(tool->getHomePos());
    for (float y : rows) {
      moveTo({291, y});
      runFrames(1);
      moveTo({309, y});
      runFrames(1);
    }
    release({309, *(rows.end() - 1)});
    runSeconds(0.6f);
  };

  // Rubbing a bare picture turns brush mode off but does not finish the eraser, although coverage
  // is already as low as it can be.
  strokeOver(remover, {493.f, 499.f, 505.f, 509.f});
  EXPECT_EQ(use(ITEM_TYPE_TOOL_24), ITEM_USE_PART) << "nothing was painted to rub off";
  EXPECT_FALSE(blush->isBrushMode());

  strokeOver(brush, {493.f, 499.f, 505.f, 509.f});
  EXPECT_EQ(use(ITEM_TYPE_TOOL_22), ITEM_USE_DONE);
  const float painted = blush->coverageRate();

  // One row lowers the coverage yet leaves it above kCleanRate, the limit the eraser has to reach.
  strokeOver(remover, {509.f});
  EXPECT_LT(blush->coverageRate(), painted);
  EXPECT_GT(blush->coverageRate(), MonsterShader::kCleanRate);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_24), ITEM_USE_PART) << "make-up still on";

  strokeOver(remover, {493.f, 499.f, 505.f, 509.f});
  EXPECT_LE(blush->coverageRate(), MonsterShader::kCleanRate);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_24), ITEM_USE_DONE);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_22), ITEM_USE_DONE) << "the brush keeps what it earned";
}

TEST_F(ItemBaseTest, ThePaintingSoundPlaysAtMostOncePerSecond) {
  ItemBase* brush = addTool(ITEM_TYPE_TOOL_22, kHome);
  addMonster<MonsterShader>(MONSTER_TYPE_SHADER_20, 1, kFace, {brush},
                            "\"GraphicsBoardMode\": 0, \"BrushImg\": \"res/tools/brush.png\"");
  press(kHome);
  // 150 frames at 60 a second; a sound at the start and after each full second gives three plays,
  // at about 0, 1 and 2 s.
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s of scrubbing, drawing on every move
    moveTo(frame % 2 ? Vec2(292, 500) : Vec2(308, 500));
    runFrames(1);
  }
  release({308, 500});
  const std::string paint = soundFile(SoundMapping::SOUND_EFFECT_HUAZHUANG);
  EXPECT_EQ(playedEffects(), (std::vector<std::string>{paint, paint, paint}));
}

TEST_F(ItemBaseTest, ALoopingTouchSoundStopsOnReleaseAndTheShowerBrushesTheHair) {
  FakePerson* person = FakePerson::create();
  scene->addChild(person);
  addTool(ITEM_TYPE_TOOL_1, kHome);
  press(kHome);
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_LINYU) + " loop"});
  EXPECT_EQ(audio->playingEffects().size(), 1u);
  runFrames(5);
  release(kHome);
  EXPECT_EQ(stoppedEffects(), 1u);
  EXPECT_TRUE(audio->playingEffects().empty());
  // The press switches her brushing on and the release switches it off; no blemish is needed for
  // either.
  EXPECT_EQ(person->calls, (std::vector<std::string>{"brush on", "brush off"}));
}

TEST_F(ItemBaseTest, TheLastBlackheadGoneMakesTheFaceSparkle) {
  FakePerson* person = FakePerson::create();
  scene->addChild(person);
  ItemBase* cleaner = addTool(ITEM_TYPE_TOOL_18, kHome);
  MonsterBase* first = addMonster(MONSTER_TYPE_GENERAL_15, 1, kFace, {cleaner});
  addMonster(MONSTER_TYPE_GENERAL_15, 2, {500, 800}, {cleaner});
  // Starting the hit directly skips the drag. After 0.6 s the first blackhead has left the tool's
  // list, so front() below is the second one.
  first->onHitStart(cleaner, HIT_PROCESS_SHRINK);
  runSeconds(0.6f);
  EXPECT_TRUE(person->calls.empty());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_18), ITEM_USE_PART);
  cleaner->getMonsters().front()->onHitStart(cleaner, HIT_PROCESS_SHRINK);
  runSeconds(0.6f);
  EXPECT_EQ(person->calls, std::vector<std::string>{"sparkle"});
  EXPECT_EQ(use(ITEM_TYPE_TOOL_18), ITEM_USE_DONE);
}

TEST_F(ItemBaseTest, AChoiceWithoutToolPictureStillChangesThePaintingBoards) {
  ItemBase* maskBrush = addTool(ITEM_TYPE_TOOL_17, kHome);
  auto* mask = addMonster<MonsterShader>(MONSTER_TYPE_SHADER_10, 1, kFace, {maskBrush},
                                         "\"GraphicsBoardMode\": 5, \"BrushImg\": \"res/tools/brush.png\"");
  // Entry 5 leaves the tool's picture at tool.png, and the boards must follow the choice all the
  // same; entry 6 changes both.
  maskBrush->RefreshItemAndMonsterImage(5);
  EXPECT_EQ(maskBrush->getItemImage()->getRenderFile(), "res/tools/tool.png");
  EXPECT_EQ(mask->getOverlay()->boards().size(), 2u);
  maskBrush->RefreshItemAndMonsterImage(6);
  EXPECT_EQ(maskBrush->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
  EXPECT_EQ(mask->getOverlay()->boards().size(), 3u);
}

TEST_F(ItemBaseTest, AConsumableLeavesACopyOfItsIconInTheBarWhileDragged) {
  ItemBase* shampoo = addTool(ITEM_TYPE_XIFAYE, kHome);
  ASSERT_NE(shampoo->getIconCopy(), nullptr);
  EXPECT_EQ(shampoo->getIconCopy()->getParent(), bar);
  EXPECT_EQ(shampoo->getIconCopy()->getPosition(), kHome);
  EXPECT_FALSE(shampoo->getIconCopy()->isVisible());
  EXPECT_EQ(addTool(ITEM_TYPE_TOOL_12, {200, 100})->getIconCopy(), nullptr);

  press(kHome);
  moveTo({300, 300});
  EXPECT_TRUE(shampoo->getIconCopy()->isVisible());
  // Unlike the cotton in the first test, whose base image hides while it is dragged, a consumable
  // keeps its base in view beside the copy.
  EXPECT_TRUE(shampoo->getBaseImage()->isVisible());
  release({300, 300});
  runSeconds(0.55f);
  EXPECT_FALSE(shampoo->getIconCopy()->isVisible());
}

TEST_F(ItemBaseTest, AToolCaughtWhileGlidingHomeStaysInTheFinger) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  press(kHome);
  moveTo({400, 400});
  release({400, 400});
  runSeconds(0.1f);
  const Vec2 gliding = cotton->getItemImage()->getPosition();
  press(gliding);
  // Long enough for the interrupted glide to have finished, so an unchanged position shows that
  // the press stopped it.
  runSeconds(0.5f);
  EXPECT_EQ(cotton->getItemImage()->getPosition(), gliding);
  moveTo(gliding + Vec2(0, 50));
  EXPECT_EQ(cotton->getItemImage()->getPosition(), gliding + Vec2(0, 50));
  release(gliding + Vec2(0, 50));
}

TEST_F(ItemBaseTest, TheChosenToolIsDrawnAboveTheOthers) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  const int image = cotton->getItemImage()->getLocalZOrder();
  const int node = cotton->getAniNode()->getLocalZOrder();
  // setOrder adds to the present z-orders instead of setting them, so raising by 10 has to be
  // undone with -10.
  cotton->setOrder(10);
  EXPECT_EQ(cotton->getItemImage()->getLocalZOrder(), image + 10);
  EXPECT_EQ(cotton->getAniNode()->getLocalZOrder(), node + 10);
  cotton->setOrder(-10);
  EXPECT_EQ(cotton->getItemImage()->getLocalZOrder(), image);
}

TEST_F(ItemBaseTest, AToolGoneBeforeItsGlideEndsLeavesNothingBehind) {
  ItemBase* cotton = addTool(ITEM_TYPE_TOOL_12, kHome);
  reef::RefPtr<reef::ui::ImageView> image(cotton->getItemImage());
  press(kHome);
  moveTo({400, 400});
  release({400, 400});
  // Removed in the middle of the glide; the second that follows lasts past the glide's end, when
  // nothing may reach for the tool any more.
  cotton->removeFromParent(true);
  runSeconds(1);
  EXPECT_EQ(bar->getChildrenCount(), 2u) << "its animation node went with it; image and base stay";
}

}  // namespace
}  // namespace tool_testing
