/*
 * Checks the tool kinds that ItemFactory builds and the rule by which each counts as done: shampoo
 * by the share of foam raised, patches by their covered spots, the dryer when no drops show,
 * choosing tools at the choice itself. Tests set up a tool and its blemishes with addTool and
 * addMonster, then carry the tool, start hits directly with onHitStart, or pick an entry through
 * RefreshItemAndMonsterImage. Results are read from use(), from the blemishes' visibility and
 * pictures, and from the calls that FakePerson and FakeBoy record. Two parameterised suites cover
 * the kind of each type and the foam shares.
 */
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "GUI/Game/Item/ItemReplace.h"
#include "GUI/Game/Item/ItemTiepian.h"
#include "GUI/Game/Monster/MonsterChuifengji.h"
#include "GUI/Game/Monster/MonsterDouDou.h"
#include "GUI/Game/Monster/MonsterPaomo.h"
#include "GUI/Game/Monster/MonsterTiepian.h"
#include "ToolTestSupport.h"
#include "anim/ParticleSystem.h"

namespace tool_testing {
namespace {

// The photo room's prop layer: its own background node.
class FakeProps : public Form {
 public:
  FakeProps() : Form(WINDOW_LIZI) {}
  // The form starts without particles of its own, so a child tagged 201 can only have come from
  // the tool. It is autoreleased, so the test adds it to the scene to keep it.
  static FakeProps* create() {
    auto* props = new FakeProps();
    props->init();
    props->autorelease();
    return props;
  }
};

class ItemKindsTest : public ToolTest {
 protected:
  const Vec2 kHome{100, 100};
  const Vec2 kFace{300, 500};

  // The fake goes into the scene before the tool is used, and the returned pointer serves to read
  // the calls it records.
  FakePerson* addPerson() {
    FakePerson* person = FakePerson::create();
    scene->addChild(person);
    return person;
  }
};

struct KindCase {
  int type;
  const char* kind;
};
// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of KindCase.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "type " << c.type << " " << c.kind; }

// Only WithParamInterface is added, because ItemKindsTest already is a test fixture; TestWithParam
// would bring in a second Test base.
class ItemFactoryTest : public ItemKindsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ItemFactoryTest, BuildsTheKindOfTheType) {
  const KindCase& c = GetParam();
  ItemBase* tool = addTool(static_cast<EGameItemType>(c.type));
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->typeName(), c.kind);
  EXPECT_EQ(tool->getType(), c.type);
}

// Several types can share a kind, as 0 and 6 do with ItemXifaye. The last five cases are types
// that get the general kind.
INSTANTIATE_TEST_SUITE_P(
    Types, ItemFactoryTest,
    ::testing::Values(KindCase{0, "ItemXifaye"}, KindCase{6, "ItemXifaye"}, KindCase{4, "ItemChuifengji"},
                      KindCase{5, "ItemHair"}, KindCase{9, "ItemZhenglian"}, KindCase{10, "ItemQudou"},
                      KindCase{11, "ItemQudou"}, KindCase{13, "ItemTiepian"}, KindCase{14, "ItemTiepian"},
                      KindCase{20, "ItemReplace"}, KindCase{21, "ItemReplace"}, KindCase{37, "ItemReplace"},
                      KindCase{39, "ItemReplace"}, KindCase{42, "ItemReplace"}, KindCase{44, "ItemReplace"},
                      KindCase{48, "ItemReplace"}, KindCase{1, "ItemGeneral"}, KindCase{3, "ItemGeneral"},
                      KindCase{12, "ItemGeneral"}, KindCase{22, "ItemGeneral"}, KindCase{50, "ItemGeneral"}),
    testing_names::Printed());

TEST_F(ItemKindsTest, TheFactoryRefusesNoToolAToolWithoutRecordAndOneWithoutImage) {
  auto* image = reef::ui::ImageView::create("res/tools/tool.png");
  EXPECT_EQ(ItemFactory::instance()->Create(ITEM_TYPE_NONE, image, nullptr), nullptr);
  EXPECT_TRUE(loggedAssertion(ItemFactory::kSourcePath, "Create", 71));
  // Cleared between the refusals, so that the assertion logged by one cannot satisfy the check of
  // the next.
  reef::clearErrorLines();
  EXPECT_EQ(ItemFactory::instance()->Create(ITEM_TYPE_TOOL_34, image, nullptr), nullptr) << "no record of 34";
  EXPECT_TRUE(loggedAssertion(ItemFactory::kSourcePath, "Create", 71));
  // The assertion is one line; the other gives the reason, the lack of a record.
  EXPECT_EQ(reef::errorLines().size(), 2u) << "one line says why";
  reef::clearErrorLines();
  EXPECT_EQ(ItemFactory::instance()->Create(ITEM_TYPE_TOOL_12, nullptr, nullptr), nullptr);
  EXPECT_TRUE(loggedAssertion(ItemFactory::kSourcePath, "Create", 71));
}

struct LatherCase {
  int foams;
  int lathered;
  bool completed;
};
void PrintTo(const LatherCase& c, std::ostream* os) { *os << c.lathered << " of " << c.foams << " foams"; }

class ShampooTest : public ItemKindsTest, public ::testing::WithParamInterface<LatherCase> {};

TEST_P(ShampooTest, CompletesOnReleaseWhenFoamRoseOnAtLeastNineTenths) {
  const LatherCase& c = GetParam();
  ItemBase* shampoo = addTool(ITEM_TYPE_XIFAYE, kHome);
  for (int i = 0; i < c.foams; ++i) {
    auto* foam = addMonster<MonsterPaomo>(MONSTER_TYPE_PAOMO_0, i + 1, {200.0f + 10 * i, 700}, {shampoo},
                                          "\"Visible\": 0");
    // The first c.lathered foams are hit directly, without a drag. Rinsing them hides the foam
    // again but must not lower the share.
    if (i < c.lathered) {
      foam->onHitStart(shampoo, HIT_PROCESS_LATHER);
      foam->onHitStart(shampoo, HIT_PROCESS_RINSE);  // rinsed again: the progress stays
    }
  }
  press(kHome);
  release(kHome);
  // The direct hits bypass the tool's own drag, so a share that is too small leaves it at none and
  // not at part.
  EXPECT_EQ(use(ITEM_TYPE_XIFAYE), c.completed ? ITEM_USE_DONE : ITEM_USE_NONE);
}

// Exactly nine tenths is not enough: 9 of 10 and 18 of 20 stay incomplete, while 19 of 20, a share
// of 0.95, completes. With no foam at all the tool does not complete either.
INSTANTIATE_TEST_SUITE_P(Shares, ShampooTest,
                         ::testing::Values(LatherCase{10, 10, true}, LatherCase{10, 9, false},
                                           LatherCase{20, 19, true}, LatherCase{20, 18, false},
                                           LatherCase{0, 0, false}),
                         testing_names::Printed());

TEST_F(ItemKindsTest, ShampooRaisesFoamWhereItIsDragged) {
  ItemBase* shampoo = addTool(ITEM_TYPE_XIFAYE, kHome);
  auto* foam = addMonster<MonsterPaomo>(MONSTER_TYPE_PAOMO_0, 1, kFace, {shampoo}, "\"Visible\": 0");
  carry(shampoo, kFace);
  // Raising foam by dragging marks the tool as part at once; the share, here one of one, is judged
  // on release.
  EXPECT_EQ(use(ITEM_TYPE_XIFAYE), ITEM_USE_PART);
  runSeconds(0.5f);
  EXPECT_TRUE(foam->getMonsterVisual());
  release(kFace);
  EXPECT_EQ(use(ITEM_TYPE_XIFAYE), ITEM_USE_DONE);
}

TEST_F(ItemKindsTest, TheClearingToolLeavesAnUnsqueezedPimpleAloneAndClearsASqueezedOne) {
  ItemBase* squeezer = addTool(ITEM_TYPE_QUDOU_10, kHome);
  ItemBase* clearer = addTool(ITEM_TYPE_QUDOU_11, {200, 100});
  auto* pimple = addMonster<MonsterDouDou>(MONSTER_TYPE_DOUDOU_8, 1, kFace, {squeezer, clearer});

  // The clearing tool goes first, while the pimple's progress is 0. It finds nothing to hit, but
  // having been used it still reads as part.
  carry(clearer, kFace);
  EXPECT_EQ(clearer->getState(), ItemBase::kStateDragged) << "no hit on an unsqueezed pimple";
  runSeconds(0.6f);
  release(kFace);
  EXPECT_EQ(pimple->getProgress(), 0);
  EXPECT_EQ(use(ITEM_TYPE_QUDOU_11), ITEM_USE_PART);
  // Gives the clearer time to be back in the bar before the squeezer is carried over the same
  // pimple.
  runSeconds(0.6f);

  carry(squeezer, kFace);
  runSeconds(0.55f);
  EXPECT_EQ(pimple->getProgress(), 1);
  release(kFace);
  EXPECT_EQ(use(ITEM_TYPE_QUDOU_10), ITEM_USE_DONE);
  runSeconds(0.6f);

  // Squeezing took the progress from 0 to 1, and clearing takes it from 1 to 2. The wait here is
  // 1.1 s, twice that of the squeeze.
  carry(clearer, kFace);
  runSeconds(1.1f);
  EXPECT_EQ(pimple->getProgress(), 2);
  release(kFace);
  EXPECT_EQ(use(ITEM_TYPE_QUDOU_11), ITEM_USE_DONE);
}

TEST_F(ItemKindsTest, APatchToolDroppedOverNothingFallsWithItsSoundAndGrowsBackInTheBar) {
  auto* patch = addTool<ItemTiepian>(ITEM_TYPE_TIEPIAN_13, kHome);
  press(kHome);
  runFrames(10);
  moveTo({400, 300});
  // Drops the sounds of the press and the drag, so that only what the release plays is compared.
  audio->clearCalls();
  release({400, 300});
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_DIAOLUO)});
  // A falling patch cannot be caught; touch comes back once it is home, even while it is still
  // growing.
  EXPECT_FALSE(patch->getItemImage()->isTouchEnabled());
  // Dropped at y 300, the patch has fallen 50 units after 0.25 s. By 0.55 s the fall is over and
  // it is back home at a small scale.
  runSeconds(0.25f);
  EXPECT_NEAR(patch->getItemImage()->getPositionY(), 250, 0.5f);
  runSeconds(0.3f);
  EXPECT_EQ(patch->getItemImage()->getPosition(), kHome);
  EXPECT_EQ(patch->getItemImage()->getOpacity(), 255);
  EXPECT_LT(patch->getItemImage()->getScale(), 0.2f) << "growing back";
  EXPECT_TRUE(patch->getItemImage()->isTouchEnabled());
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(patch->getItemImage()->getScale(), 1.0f);
  EXPECT_FALSE(patch->getBaseImage()->isVisible());
  EXPECT_EQ(use(ITEM_TYPE_TIEPIAN_13), ITEM_USE_DONE) << "no spots: all of none are patched";
}

TEST_F(ItemKindsTest, APatchToolStopsOnAFreeSpotSticksAndReappearsAtOnce) {
  auto* patch = addTool<ItemTiepian>(ITEM_TYPE_TIEPIAN_13, kHome);
  auto* spot = addMonster<MonsterTiepian>(MONSTER_TYPE_TIEPIAN_11, 1, kFace, {patch}, "\"Visible\": 0");
  EXPECT_FLOAT_EQ(patch->getAniNode()->getScale(), 1.5f);
  carry(patch, kFace);
  EXPECT_EQ(patch->getState(), ItemBase::kStateHitting);
  const Vec2 stuck = patch->getItemImage()->getPosition();
  // Once a patch has hit a spot it ignores the finger, whereas the cotton tool moves on during its
  // hit.
  moveTo({500, 800});
  EXPECT_EQ(patch->getItemImage()->getPosition(), stuck) << "it stays on the spot";
  EXPECT_EQ(use(ITEM_TYPE_TIEPIAN_13), ITEM_USE_PART);
  runSeconds(0.55f);
  EXPECT_TRUE(spot->getMonsterVisual());
  EXPECT_FALSE(patch->getAniNode()->isVisible());
  audio->clearCalls();
  release({500, 800});
  EXPECT_TRUE(playedEffects().empty()) << "no drop sound";
  // No frame has run since the release, so the patch is put home directly, without a fall or a
  // glide.
  EXPECT_EQ(patch->getItemImage()->getPosition(), kHome);
  EXPECT_EQ(use(ITEM_TYPE_TIEPIAN_13), ITEM_USE_DONE);
}

TEST_F(ItemKindsTest, BothPatchToolsPutTheChosenPatchOnTheirSpots) {
  auto* patch = addTool<ItemTiepian>(ITEM_TYPE_TIEPIAN_13, kHome);
  auto* spot = addMonster<MonsterTiepian>(MONSTER_TYPE_TIEPIAN_11, 1, kFace, {patch}, "\"Visible\": 0");
  // One choice has to reach three pictures: the tool's icon, the spot, and Image_1 inside the
  // animation node, which shows the patch as it will look on the spot.
  patch->RefreshItemAndMonsterImage(1);
  EXPECT_EQ(patch->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
  EXPECT_EQ(spot->getImage()->getRenderFile(), "res/tools/blemish_b.png");
  auto* inner = dynamic_cast<reef::ui::ImageView*>(patch->getAniNode()->getChildByName("Image_1"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->getRenderFile(), "res/tools/blemish_b.png");
}

TEST_F(ItemKindsTest, TheHairBandCompletesAtItsFirstTriggerAndTiesTheHair) {
  FakePerson* person = addPerson();
  ItemBase* band = addTool(ITEM_TYPE_HAIR, kHome);
  auto* drops = addMonster<MonsterChuifengji>(MONSTER_TYPE_CHUIFENGJI_2, 1, kFace, {band}, "\"Visible\": 0");
  // The record starts the drops hidden; they are shown first so that finding them hidden at the
  // end proves the band did it.
  drops->RefreshMonster(true);
  carry(band, kFace);
  // Read straight after the carry: the band is done at the trigger and does not wait for the hit
  // animation to end.
  EXPECT_EQ(use(ITEM_TYPE_HAIR), ITEM_USE_DONE);
  EXPECT_EQ(person->calls, std::vector<std::string>{"hair res/makeup/makeup_toufa03.png"});
  EXPECT_FALSE(drops->getMonsterVisual());
  release(kFace);
}

TEST_F(ItemKindsTest, TheDryerBlowsTheDropsAndIsDoneWhenNoneShows) {
  FakePerson* person = addPerson();
  ItemBase* dryer = addTool(ITEM_TYPE_CHUIFENGJI, kHome);
  auto* drops = addMonster<MonsterChuifengji>(MONSTER_TYPE_CHUIFENGJI_2, 1, kFace, {dryer}, "\"Visible\": 0");
  drops->RefreshMonster(true);
  carry(dryer, kFace);
  // The drops still show while the hit runs, so the dryer is only part done.
  EXPECT_EQ(use(ITEM_TYPE_CHUIFENGJI), ITEM_USE_PART);
  runSeconds(0.55f);
  EXPECT_FALSE(drops->getMonsterVisual()) << "blown at the end of the hit";
  // The drops went at the end of the hit; done is read after one more small move over the face.
  moveTo(kFace + Vec2(2, 0));
  EXPECT_EQ(use(ITEM_TYPE_CHUIFENGJI), ITEM_USE_DONE);
  EXPECT_EQ(person->calls, std::vector<std::string>{"dry hair res/makeup/makeup_toufa02.png"});
  release(kFace);

  // Resetting with false clears the progress and brings the drops back; with true the hair picture
  // goes back to the first one as well.
  dryer->initMonsterImage(false);
  EXPECT_EQ(use(ITEM_TYPE_CHUIFENGJI), ITEM_USE_NONE);
  EXPECT_TRUE(drops->getMonsterVisual());
  dryer->initMonsterImage(true);
  EXPECT_EQ(person->calls.back(), "hair res/makeup/makeup_toufa01.png");
}

TEST_F(ItemKindsTest, TheDryerLeavesTiedHairAlone) {
  FakePerson* person = addPerson();
  // With her hair tied and the drops hidden, the dryer is done as soon as it is carried there and
  // asks for no change of hair.
  person->tied = true;
  ItemBase* dryer = addTool(ITEM_TYPE_CHUIFENGJI, kHome);
  addMonster<MonsterChuifengji>(MONSTER_TYPE_CHUIFENGJI_2, 1, kFace, {dryer}, "\"Visible\": 0");
  carry(dryer, kFace);
  EXPECT_EQ(use(ITEM_TYPE_CHUIFENGJI), ITEM_USE_DONE);
  EXPECT_TRUE(person->calls.empty());
  release(kFace);
}

TEST_F(ItemKindsTest, TheShowerRinsesShownFoamBringsOutTheHairDropsAndCountsAsUsed) {
  addPerson();
  ItemBase* shower = addTool(ITEM_TYPE_TOOL_1, kHome);
  auto* foam = addMonster<MonsterPaomo>(MONSTER_TYPE_PAOMO_0, 1, kFace, {shower}, "\"Visible\": 0");
  auto* drops =
      addMonster<MonsterChuifengji>(MONSTER_TYPE_CHUIFENGJI_2, 1, {500, 800}, {shower}, "\"Visible\": 0");
  // The foam is raised by hand first, since the shower only rinses foam that shows.
  foam->onHitStart(shower, HIT_PROCESS_LATHER);
  carry(shower, kFace);
  EXPECT_EQ(use(ITEM_TYPE_TOOL_1), ITEM_USE_PART);
  // These drops lie at (500, 800), away from the shower: the trigger on the foam brings them out,
  // not a touch of their own.
  EXPECT_TRUE(drops->getMonsterVisual());
  runSeconds(0.55f);
  EXPECT_FALSE(foam->getMonsterVisual());
  release(kFace);
}

TEST_F(ItemKindsTest, TheSteamerIsDoneOnceEveryDropWasSteamed) {
  ItemBase* steamer = addTool(ITEM_TYPE_ZHENGLIAN, kHome);
  addMonster(MONSTER_TYPE_SHUIDI_7, 11, kFace, {steamer}, "\"Visible\": 0");
  addMonster(MONSTER_TYPE_SHUIDI_7, 12, {500, 800}, {steamer}, "\"Visible\": 0");
  carry(steamer, kFace);
  runSeconds(0.55f);
  release(kFace);
  EXPECT_EQ(use(ITEM_TYPE_ZHENGLIAN), ITEM_USE_PART) << "one of two";
  // Lets the steamer get home before it is carried to the second drop.
  runSeconds(0.6f);
  carry(steamer, {500, 800});
  runSeconds(0.55f);
  release({500, 800});
  EXPECT_EQ(use(ITEM_TYPE_ZHENGLIAN), ITEM_USE_DONE);
}

TEST_F(ItemKindsTest, PhotoEffectsToggleTheirParticles) {
  FakePerson* person = addPerson();
  FakeProps* props = FakeProps::create();
  scene->addChild(props);
  auto* effects = addTool<ItemReplace>(ITEM_TYPE_REPLACE_48, kHome);
  effects->RefreshItemAndMonsterImage(201);
  // The entry number doubles as the child's tag, which is how a second choice of 201 finds the
  // snow to remove.
  auto* snow = dynamic_cast<reef::ParticleSystem*>(props->getChildByTag(201));
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(snow->getPosition(), Vec2(300, 960));
  EXPECT_EQ(snow->getLocalZOrder(), 1);
  effects->RefreshItemAndMonsterImage(201);
  EXPECT_EQ(props->getChildByTag(201), nullptr) << "the second choice takes the snow away";

  effects->RefreshItemAndMonsterImage(202);
  // The balloons hang from the heroine's root and the snow from the prop form, so the two entries
  // need different parents.
  reef::Node* balloons = person->root->getChildByTag(202);
  ASSERT_NE(balloons, nullptr);
  EXPECT_EQ(balloons->getPosition(), Vec2(300, 0));
  EXPECT_EQ(balloons->getLocalZOrder(), 3);
  EXPECT_EQ(use(ITEM_TYPE_REPLACE_48), ITEM_USE_DONE);
}

TEST_F(ItemKindsTest, AChoiceCompletesTheToolWithItsSoundAndDressesTheHeroine) {
  FakePerson* person = addPerson();
  struct Case {
    EGameItemType type;
    int entry;
    std::string call;
  };
  // Each case names a tool, an entry and the one call the heroine should receive, so mixing up two
  // tools' effects fails here.
  for (const Case& c : {Case{ITEM_TYPE_REPLACE_37, 130, "headwear res/tools/blemish_b.png"},
                        Case{ITEM_TYPE_REPLACE_21, 14, "eyes res/tools/blemish_b.png"},
                        Case{ITEM_TYPE_REPLACE_20, 10, "hair ani res/tools/blemish_b.png toufa02"}}) {
    ItemBase* tool = addTool(c.type, kHome);
    // Cleared in each round, so the count of one sound belongs to this choice alone.
    audio->clearCalls();
    tool->RefreshItemAndMonsterImage(c.entry);
    EXPECT_EQ(person->calls.back(), c.call);
    EXPECT_EQ(use(c.type), ITEM_USE_DONE);
    EXPECT_EQ(playedEffects().size(), 1u) << c.call;
  }
  EXPECT_TRUE(player->headwearShown);
}

TEST_F(ItemKindsTest, AChoosingToolIsNeverDragged) {
  ItemBase* crowns = addTool(ITEM_TYPE_REPLACE_37, kHome);
  press(kHome);
  moveTo({300, 300});
  // The picture has not followed the finger, and without a choice the whole gesture leaves no
  // progress.
  release({300, 300});
  EXPECT_EQ(crowns->getItemImage()->getPosition(), kHome);
  EXPECT_EQ(use(ITEM_TYPE_REPLACE_37), ITEM_USE_NONE);
}

TEST_F(ItemKindsTest, ADressChoiceFillsOnlyTheBlemishesOfItsSlot) {
  ItemBase* accessories = addTool(ITEM_TYPE_REPLACE_39, kHome);
  // Flag gives the slot: entry 120 belongs to slot 1, so it fills the necklace and leaves the bag,
  // slot 2, hidden.
  MonsterBase* necklace = addMonster(MONSTER_TYPE_REPLACE_28, 1, kFace, {accessories}, "\"Flag\": 1");
  MonsterBase* bag = addMonster(MONSTER_TYPE_REPLACE_29, 1, {400, 400}, {accessories}, "\"Flag\": 2");
  accessories->RefreshItemAndMonsterImage(120);
  EXPECT_TRUE(necklace->getImage()->isVisible());
  EXPECT_EQ(necklace->getImage()->getRenderFile(), "res/tools/blemish_b.png");
  EXPECT_FALSE(bag->getImage()->isVisible());
  accessories->RefreshItemAndMonsterImage(181);
  EXPECT_FALSE(necklace->getImage()->isVisible()) << "entry 181 takes the piece off";
}

TEST_F(ItemKindsTest, TheBoysCapeHidesHisOwnAndPutsTheBackOfTheEntryOnTheBackPiece) {
  FakeBoy* boy = FakeBoy::create();
  scene->addChild(boy);
  ItemBase* capes = addTool(ITEM_TYPE_REPLACE_44, kHome);
  MonsterBase* front = addMonster(MONSTER_TYPE_REPLACE_32, 127, kFace, {capes});
  MonsterBase* back = addMonster(MONSTER_TYPE_REPLACE_32, 128, {400, 400}, {capes});
  // Entry 182 goes on the front piece, record 127, while the back piece, record 128, takes the
  // picture of the linked entry 190.
  capes->RefreshItemAndMonsterImage(182);
  EXPECT_EQ(front->getImage()->getRenderFile(), "res/tools/blemish_b.png");
  EXPECT_EQ(back->getImage()->getRenderFile(), "res/tools/blemish.png") << "entry 190";
  EXPECT_EQ(boy->calls, (std::vector<std::string>{"cape off", "cape off"}));
}

TEST_F(ItemKindsTest, ATailChoiceChangesTheTailOnce) {
  FakePerson* person = addPerson();
  ItemBase* tails = addTool(ITEM_TYPE_REPLACE_42, kHome);
  addMonster(MONSTER_TYPE_REPLACE_31, 1, kFace, {tails}, "\"DefaultPic\": \"NA\"");
  // Two tail blemishes hang on one tool, so a change made for each of them would be recorded
  // twice.
  addMonster(MONSTER_TYPE_REPLACE_31, 2, kFace, {tails}, "\"DefaultPic\": \"NA\"");
  tails->RefreshItemAndMonsterImage(161);
  EXPECT_EQ(person->calls, std::vector<std::string>{"tail 161"});
}

}  // namespace
}  // namespace tool_testing
