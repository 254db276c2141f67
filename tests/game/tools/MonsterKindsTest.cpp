/*
 * Checks the blemish kinds that react to a hit in their own way: pimples, foam, patches, eye bags,
 * water stains, drops and replaceable pieces. Each test walks one kind through its stages by
 * sending hit processes in a chosen order, including orders that must be ignored, and lets time
 * pass between them. Three things are told apart throughout: getMonsterVisual, which says whether
 * the blemish counts as shown, the visibility of the image, which may lag behind while an
 * animation runs, and the progress, which stays when a blemish goes away again.
 */
#include <gtest/gtest.h>

#include "GUI/Game/Monster/MonsterChuifengji.h"
#include "GUI/Game/Monster/MonsterDouDou.h"
#include "GUI/Game/Monster/MonsterPaomo.h"
#include "GUI/Game/Monster/MonsterReplace.h"
#include "GUI/Game/Monster/MonsterShuidi.h"
#include "GUI/Game/Monster/MonsterShuizi.h"
#include "GUI/Game/Monster/MonsterTiepian.h"
#include "GUI/Game/Monster/MonsterYandai.h"
#include "ToolTestSupport.h"

namespace tool_testing {
namespace {

class MonsterKindsTest : public ToolTest {
 protected:
  // Without audio no tool is added and the pointer stays null.
  void SetUp() override {
    ToolTest::SetUp();
    if (!audio) return;
    tool = addTool(ITEM_TYPE_TOOL_12);
  }
  ItemBase* tool = nullptr;
};

// The order matters: fading is accepted only once the squeeze has raised the progress to 1, and
// the progress reaches 2 only at opacity 0.
TEST_F(MonsterKindsTest, APimpleIsSqueezedFirstAndThenFadesAwayStepByStep) {
  auto* pimple = addMonster<MonsterDouDou>(MONSTER_TYPE_DOUDOU_8, 1, {300, 500}, {tool}, "\"DoneNum\": 2");
  pimple->onHitStart(tool, HIT_PROCESS_FADE);
  runSeconds(0.6f);
  EXPECT_EQ(pimple->getProgress(), 0) << "clearing before squeezing changes nothing";
  EXPECT_EQ(pimple->getRemainingHits(), 2);
  EXPECT_EQ(pimple->getImage()->getOpacity(), 255);

  // Squeezing takes effect at once, so no time has to pass before the checks.
  pimple->onHitStart(tool, HIT_PROCESS_SQUEEZE);
  EXPECT_EQ(pimple->getProgress(), 1);
  EXPECT_EQ(pimple->getImage()->getRenderFile(), MonsterDouDou::kSqueezedPicture);

  // DoneNum is 2, so one step takes half of 255 and leaves 127. The ignored hit before the squeeze
  // has used up none of the two.
  pimple->onHitStart(tool, HIT_PROCESS_FADE);
  runSeconds(0.6f);
  EXPECT_EQ(pimple->getImage()->getOpacity(), 127);
  EXPECT_EQ(pimple->getProgress(), 1) << "half cleared is not cleared";
  pimple->onHitStart(tool, HIT_PROCESS_FADE);
  runSeconds(0.6f);
  EXPECT_EQ(pimple->getImage()->getOpacity(), 0);
  EXPECT_EQ(pimple->getProgress(), 2);
  EXPECT_NE(pimple->getParent(), nullptr) << "a pimple never completes on its own";
}

// The shown state flips as soon as a hit arrives, while the picture follows over time.
TEST_F(MonsterKindsTest, FoamPopsUpOnLatherAndGoesAwayOnRinse) {
  auto* foam = addMonster<MonsterPaomo>(MONSTER_TYPE_PAOMO_0, 1, {300, 500}, {tool}, "\"Visible\": 0");
  foam->onHitStart(tool, HIT_PROCESS_RINSE);
  EXPECT_FALSE(foam->getImage()->isVisible()) << "nothing to rinse yet";
  foam->onHitStart(tool, HIT_PROCESS_LATHER);
  EXPECT_TRUE(foam->getMonsterVisual());
  EXPECT_EQ(foam->getProgress(), 1);
  EXPECT_TRUE(foam->getImage()->isVisible());
  // The pop-up overshoots: the scale is 1.2 after half a second and settles at 1.0 after a full
  // one.
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(foam->getImage()->getScale(), 1.2f);
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(foam->getImage()->getScale(), 1.0f);

  foam->onHitStart(tool, HIT_PROCESS_RINSE);
  EXPECT_FALSE(foam->getMonsterVisual());
  // Halfway through going away, so the next two hits meet a running animation.
  runSeconds(0.25f);
  // Lathered and rinsed again while it is still going away: only marked.
  foam->onHitStart(tool, HIT_PROCESS_LATHER);
  foam->onHitStart(tool, HIT_PROCESS_RINSE);
  EXPECT_FALSE(foam->getMonsterVisual());
  runSeconds(0.3f);
  EXPECT_FALSE(foam->getImage()->isVisible());
  // Opacity and position are put back once the foam is hidden, so the next lathering starts from a
  // whole picture in its place.
  EXPECT_EQ(foam->getImage()->getOpacity(), 255);
  EXPECT_EQ(foam->getImage()->getPosition(), Vec2(0, 0));
  // Long enough for a second going-away animation to show itself if the repeated rinse had queued
  // one.
  runSeconds(1);
  EXPECT_FALSE(foam->getImage()->isVisible()) << "no second going-away animation";
  EXPECT_EQ(foam->getProgress(), 1) << "rinsing does not lower the progress";
}

TEST_F(MonsterKindsTest, FoamSentAwayByAResetCanBeLatheredAgain) {
  auto* foam = addMonster<MonsterPaomo>(MONSTER_TYPE_PAOMO_0, 1, {300, 500}, {tool}, "\"Visible\": 0");
  foam->onHitStart(tool, HIT_PROCESS_LATHER);
  runSeconds(1);
  // A reset takes the foam away through an animation as well, hence the wait before the image is
  // checked.
  foam->initMonsterStatus();
  EXPECT_FALSE(foam->getMonsterVisual());
  runSeconds(0.6f);
  EXPECT_FALSE(foam->getImage()->isVisible());
  // Works only if the reset's animation has properly ended. Foam still on its way out would merely
  // be marked and not shown.
  foam->onHitStart(tool, HIT_PROCESS_LATHER);
  EXPECT_TRUE(foam->getImage()->isVisible());
}

// Touching goes through press and release at the patch's position, not through onHitStart, so the
// test also covers that a hidden patch takes no touch.
TEST_F(MonsterKindsTest, AStuckPatchFallsOffWhenTouchedWithTheDropSoundAndSticksAgain) {
  auto* spot = addMonster<MonsterTiepian>(MONSTER_TYPE_TIEPIAN_11, 1, {300, 500}, {tool}, "\"Visible\": 0");
  EXPECT_FALSE(spot->getMonsterVisual());
  press({300, 500});
  release({300, 500});
  EXPECT_TRUE(playedEffects().empty()) << "nothing stuck, nothing to touch";

  spot->onHitStart(tool, HIT_PROCESS_STICK);
  EXPECT_TRUE(spot->getMonsterVisual());
  EXPECT_TRUE(spot->getImage()->isVisible());
  EXPECT_EQ(spot->getProgress(), 1);

  press({300, 500});
  release({300, 500});
  // Comparing the whole list shows that one touch plays the sound exactly once.
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_DIAOLUO)});
  // Midway through the fall: the patch is 50 units down and partly faded, but not yet gone.
  runSeconds(0.25f);
  EXPECT_NEAR(spot->getImage()->getPositionY(), -50, 0.5f);
  EXPECT_LT(spot->getImage()->getOpacity(), 255);
  runSeconds(0.3f);
  EXPECT_FALSE(spot->getMonsterVisual());
  EXPECT_FALSE(spot->getImage()->isVisible());
  // The fall moves and fades the picture, so both are restored while it is hidden. Otherwise the
  // patch would stick again in the wrong place and transparent.
  EXPECT_EQ(spot->getImage()->getPosition(), Vec2(0, 0));
  EXPECT_EQ(spot->getImage()->getOpacity(), 255);
  EXPECT_EQ(spot->getProgress(), 1) << "a patch once stuck counts";

  spot->onHitStart(tool, HIT_PROCESS_STICK);
  EXPECT_TRUE(spot->getMonsterVisual());
  EXPECT_TRUE(spot->getImage()->isVisible());
}

// The time of the change depends on the state: a patch that is not stuck changes at once, a stuck
// one only after its fall.
TEST_F(MonsterKindsTest, AnotherPatchEntryDropsTheStuckPatchThenChangesThePicture) {
  auto* spot = addMonster<MonsterTiepian>(MONSTER_TYPE_TIEPIAN_11, 1, {300, 500}, {tool}, "\"Visible\": 0");
  spot->ChangeMonsterImage(1);
  EXPECT_EQ(spot->getImage()->getRenderFile(), "res/tools/blemish_b.png") << "not stuck: changed at once";
  spot->onHitStart(tool, HIT_PROCESS_STICK);
  spot->ChangeMonsterImage(2);
  EXPECT_EQ(spot->getImage()->getRenderFile(), "res/tools/blemish_b.png") << "it falls off first";
  // Just over the half second of the fall, after which the picture and the entry id have both
  // changed.
  runSeconds(0.55f);
  EXPECT_EQ(spot->getImage()->getRenderFile(), "res/tools/blemish.png");
  EXPECT_FALSE(spot->getMonsterVisual());
  EXPECT_EQ(spot->getSubMenuId(), 2);

  // The patch is not stuck now, so the unknown id is looked up at once. It logs the assertion and
  // leaves the picture alone.
  spot->ChangeMonsterImage(999);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "changeMonsterAfter", 191));
  EXPECT_EQ(spot->getImage()->getRenderFile(), "res/tools/blemish.png");
}

TEST_F(MonsterKindsTest, AnEyeBagIsTreatedFiveSecondsAfterThePatch) {
  ItemBase* mask = addTool(ITEM_TYPE_TOOL_15, {200, 100});
  auto* bag = addMonster<MonsterYandai>(MONSTER_TYPE_YANDAI_13, 1, {300, 500}, {mask});
  // The bag is removed at the end and getParent is read after that.
  reef::RefPtr<MonsterBase> keep(bag);
  ASSERT_NE(bag->getEyePatch(), nullptr);
  EXPECT_FALSE(bag->getEyePatch()->isVisible());
  EXPECT_EQ(bag->getEyePatch()->getPosition(), Vec2(5, 0)) << "20 x 20 picture: (10 - 5, 10 - 10)";
  EXPECT_FLOAT_EQ(bag->getEyePatch()->getScale(), 0.8f);

  bag->onHitStart(mask, HIT_PROCESS_EYE_MASK);
  EXPECT_TRUE(bag->getEyePatch()->isVisible());
  // The single hit was used up by the first call, so the count must stay at 0 and not become -1.
  bag->onHitStart(mask, HIT_PROCESS_EYE_MASK);
  EXPECT_EQ(bag->getRemainingHits(), 0) << "the patch goes on once";
  // 4.9 s and then 0.2 s more bracket the five seconds from both sides, counted from the first
  // hit.
  runSeconds(4.9f);
  EXPECT_NE(bag->getParent(), nullptr);
  runSeconds(0.2f);
  EXPECT_EQ(bag->getParent(), nullptr) << "treated and removed";
  EXPECT_EQ(use(ITEM_TYPE_TOOL_15), ITEM_USE_DONE);
}

// The hits come from the tool of type 12, yet finishing the stain completes the tool of type 8.
// That is why the checks ask for ITEM_TYPE_TOOL_8.
TEST_F(MonsterKindsTest, AWaterStainFadesInAndIsWipedAwayInStepsCompletingTheTowel) {
  auto* stain = addMonster<MonsterShuizi>(MONSTER_TYPE_SHUIZI_6, 1, {300, 500}, {tool},
                                          "\"Visible\": 0, \"DoneNum\": 2");
  stain->onHitStart(tool, HIT_PROCESS_FADE);
  EXPECT_EQ(stain->getRemainingHits(), 2) << "nothing to wipe before it shows";
  stain->onHitStart(tool, HIT_PROCESS_RINSE);
  // The stain starts transparent right after the rinse and needs half a second to reach 255.
  // Wiping is tested only after that.
  EXPECT_EQ(stain->getImage()->getOpacity(), 0);
  runSeconds(0.5f);
  EXPECT_EQ(stain->getImage()->getOpacity(), 255);

  stain->onHitStart(tool, HIT_PROCESS_FADE);
  runSeconds(0.55f);
  EXPECT_EQ(stain->getImage()->getOpacity(), 127);
  // One of two wipes leaves the stain at 127 and must not complete anything yet.
  EXPECT_EQ(use(ITEM_TYPE_TOOL_8), ITEM_USE_NONE);
  stain->onHitStart(tool, HIT_PROCESS_FADE);
  runSeconds(0.55f);
  EXPECT_FALSE(stain->getMonsterVisual());
  EXPECT_FALSE(stain->getImage()->isVisible());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_8), ITEM_USE_DONE);
}

TEST_F(MonsterKindsTest, AStainWipedMoreOftenThanItsDoneNumStaysTransparent) {
  auto* stain = addMonster<MonsterShuizi>(MONSTER_TYPE_SHUIZI_6, 1, {300, 500}, {tool},
                                          "\"Visible\": 0, \"DoneNum\": 0");
  stain->onHitStart(tool, HIT_PROCESS_RINSE);
  runSeconds(0.5f);
  stain->onHitStart(tool, HIT_PROCESS_FADE);
  // The count goes below zero here, so the target opacity has to be held at 0.
  EXPECT_EQ(stain->getRemainingHits(), -1);
  // Half of the fade from 255 to 0 is 127.5, which the tolerance of 1 around 128 allows for either
  // rounding.
  runSeconds(0.25f);
  EXPECT_NEAR(stain->getImage()->getOpacity(), 128, 1) << "fading to 0, not to a wrapped-around value";
  runSeconds(0.3f);
  EXPECT_FALSE(stain->getMonsterVisual());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_8), ITEM_USE_DONE);
}

// One hit starts the whole course: full size after 1 s, 10 units down at 2 s, and hidden by 3.05 s
// without a further hit.
TEST_F(MonsterKindsTest, AWaterDropPopsUpAndSlidesAwayByItself) {
  auto* drop = addMonster<MonsterShuidi>(MONSTER_TYPE_SHUIDI_7, 1, {300, 500}, {tool}, "\"Visible\": 0");
  drop->onHitStart(tool, HIT_PROCESS_RINSE);
  EXPECT_TRUE(drop->getMonsterVisual());
  EXPECT_EQ(drop->getProgress(), 1);
  runSeconds(1.0f);
  EXPECT_FLOAT_EQ(drop->getImage()->getScale(), 1.0f);
  runSeconds(1.0f);
  EXPECT_NEAR(drop->getImage()->getPositionY(), -10, 0.5f);
  runSeconds(1.05f);
  EXPECT_FALSE(drop->getMonsterVisual());
  EXPECT_FALSE(drop->getImage()->isVisible());
  EXPECT_EQ(use(ITEM_TYPE_TOOL_8), ITEM_USE_NONE) << "only stains complete the towel";
}

// Unlike the single water drop, these start anew after each course until they are blown away.
TEST_F(MonsterKindsTest, HairDropsKeepComingBackUntilBlown) {
  auto* drops =
      addMonster<MonsterChuifengji>(MONSTER_TYPE_CHUIFENGJI_2, 1, {300, 500}, {tool}, "\"Visible\": 0");
  drops->onHitStart(tool, HIT_PROCESS_BLOW);
  EXPECT_EQ(drops->getProgress(), 0) << "nothing shows, nothing to blow";
  // Starts the cycle of appearing and sliding away. Before this a blow finds nothing shown and is
  // ignored.
  drops->RefreshMonster(true);
  EXPECT_TRUE(drops->getImage()->isVisible());
  runSeconds(3.05f);  // pop-up 1 s, slide away 2 s, then anew
  EXPECT_TRUE(drops->getImage()->isVisible());
  EXPECT_LT(drops->getImage()->getScale(), 0.2f) << "popping up again";
  EXPECT_EQ(drops->getImage()->getPosition(), Vec2(0, 0));

  // Blowing hides the drops at once, with no animation to wait for.
  drops->onHitStart(tool, HIT_PROCESS_BLOW);
  EXPECT_FALSE(drops->getMonsterVisual());
  EXPECT_FALSE(drops->getImage()->isVisible());
  EXPECT_EQ(drops->getProgress(), 1);
  // Longer than one cycle of 3 s, so a restart that was still pending would have shown the drops
  // again.
  runSeconds(4);
  EXPECT_FALSE(drops->getImage()->isVisible()) << "blown drops stay away";
}

TEST_F(MonsterKindsTest, AReplaceablePieceShowsTheChosenEntry) {
  auto* piece = addMonster<MonsterReplace>(MONSTER_TYPE_REPLACE_30, 1, {300, 500}, {tool}, "\"Visible\": 0");
  // Choosing an entry also makes a hidden piece visible.
  piece->ChangeMonsterImage(1);
  EXPECT_TRUE(piece->getImage()->isVisible());
  EXPECT_EQ(piece->getImage()->getRenderFile(), "res/tools/blemish_b.png");
  // An unknown id logs its line and keeps the entry chosen before.
  piece->ChangeMonsterImage(999);
  EXPECT_TRUE(loggedAssertion(MonsterBase::kSourcePath, "ChangeMonsterImage", 250));
  EXPECT_EQ(piece->getImage()->getRenderFile(), "res/tools/blemish_b.png");
}

}  // namespace
}  // namespace tool_testing
