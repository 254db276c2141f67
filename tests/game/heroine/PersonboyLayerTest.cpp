// The boy on the shipped "person_boy.csb".
#include "HeroineTest.h"
#include "render/RenderTexture.h"

namespace heroine_testing {
namespace {

// Adds nothing to HeroineTest; the separate name groups the boy's tests. Each one makes its own
// boy with showBoy(), since SetUp leaves the scene without a person.
class PersonboyLayerTest : public HeroineTest {};

TEST_F(PersonboyLayerTest, HisClothesLayerInTheirOrderAndHideOnRequest) {
  PersonboyLayer* boy = showBoy();
  ASSERT_NE(boy, nullptr);
  EXPECT_EQ(boy->getWindowId(), WINDOW_PERSON_BOY);
  EXPECT_FALSE(boy->isKeyboardEnabled()) << "the heroine answers the back key";
  // A second boy is refused with null while the first is in the scene. A test that needs another
  // one has to remove the first beforehand.
  EXPECT_EQ(UIFactory::instance()->showPersonBoyForm(ROLE_CUSTOMER_0), nullptr);
  // Higher orders draw over lower ones, so Image_pijian_hou at 1 lies beneath the other four
  // pieces and Image_pijian_qian at 5 covers them.
  const std::vector<std::pair<const char*, int>> orders = {{"Image_pijian_hou", 1},
                                                           {"Image_kuzi", 2},
                                                           {"Image_xie", 3},
                                                           {"Image_yifu_shang", 4},
                                                           {"Image_pijian_qian", 5}};
  for (const auto& [name, order] : orders) {
    ASSERT_NE(find(boy, name), nullptr) << name;
    EXPECT_EQ(find(boy, name)->getLocalZOrder(), order) << name;
  }
  struct Case {
    void (PersonboyLayer::*setter)(bool);
    std::vector<const char*> pieces;
  };
  // The last setter has to switch two pieces together, the ones at both ends of the drawing order.
  const std::vector<Case> cases = {
      {&PersonboyLayer::setBoyKuziVisble, {"Image_kuzi"}},
      {&PersonboyLayer::setBoyXieVisble, {"Image_xie"}},
      {&PersonboyLayer::setBoyShangyiVisble, {"Image_yifu_shang"}},
      {&PersonboyLayer::setBoypijianVisble, {"Image_pijian_qian", "Image_pijian_hou"}}};
  for (const Case& c : cases) {
    (boy->*c.setter)(false);
    for (const char* piece : c.pieces) EXPECT_FALSE(find(boy, piece)->isVisible()) << piece;
    // Image_shang belongs to none of the cases, so it shows that a setter hides its own pieces and
    // not the whole boy.
    EXPECT_TRUE(find(boy, "Image_shang")->isVisible());
    (boy->*c.setter)(true);
    for (const char* piece : c.pieces) EXPECT_TRUE(find(boy, piece)->isVisible()) << piece;
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(PersonboyLayerTest, PlacesAndMovesWithoutABubble) {
  player->missionRoom = ROOM_DRESS_BOY;
  player->currentRoom = ROOM_DRESS_BOY;
  PersonboyLayer* boy = showBoy();
  ASSERT_NE(boy, nullptr);
  reef::Node* panel = find(boy, "Panel_person");
  // Read before anything moves him, while the panel still stands where the layout put it.
  EXPECT_EQ(boy->getHomePosition(), panel->getPosition());
  // Counted before the moves and compared at the end: a bubble added to the panel would raise the
  // number, even though the mission room is the current room here.
  const size_t pieces = panel->getChildrenCount();
  boy->setPersonPosition({150, 300}, 0.6f);
  EXPECT_EQ(panel->getPosition(), Vec2(150, 300));
  EXPECT_FLOAT_EQ(panel->getScale(), 0.6f);
  boy->MoveToPersonPosition({400, 350}, 0.8f);
  // The positions are compared exactly, so the move must have ended within these 0.35 seconds.
  runSeconds(0.35f);
  EXPECT_EQ(panel->getPosition(), Vec2(400, 350));
  EXPECT_FLOAT_EQ(panel->getScale(), 0.8f);
  EXPECT_EQ(panel->getChildrenCount(), pieces);
}

TEST_F(PersonboyLayerTest, HisBlemishesJoinTheToolsOnlyOfTheBoysDressForm) {
  // Both records name tool 7 but differ in AddType, 1 and 0, so a filter on AddType would leave
  // one of them out.
  useMonsterRecords(monsterRecord(ROOM_DRESS_BOY, 33, 1, 1, "{7}") + "," +
                    monsterRecord(ROOM_DRESS_BOY, 34, 2, 0, "{7}"));
  // The same records and tool run on two forms. Only WINDOW_DRESS_BOY may link them: its tool ends
  // with 2 blemishes, the camera form's with 0, while the panel gets 2 both times.
  for (WINDOW_ID formId : {WINDOW_CAMERA, WINDOW_DRESS_BOY}) {
    FakePlayForm* form = FakePlayForm::create(formId);
    scene->addChild(form, formOrder(formId));
    ItemBase* tool = form->addTool(static_cast<EGameItemType>(7));
    ASSERT_NE(tool, nullptr);
    PersonboyLayer* boy = showBoy();
    ASSERT_NE(boy, nullptr);
    boy->addMonstersToPerson(ROOM_DRESS_BOY);
    size_t placed = 0;
    for (reef::Node* child : find(boy, "Panel_person")->getChildren())
      placed += dynamic_cast<MonsterBase*>(child) != nullptr;
    EXPECT_EQ(placed, 2u) << "every blemish goes on his panel, whatever its AddType";
    EXPECT_EQ(tool->getMonsters().size(), formId == WINDOW_DRESS_BOY ? 2u : 0u) << "form " << formId;
    boy->removeFromParent();
    form->removeFromParent();
    // Frees the removed boy and form before the next pass, which needs showBoy() to hand out a new
    // boy.
    reef::AutoreleasePool::instance().drain();
  }
}

TEST_F(PersonboyLayerTest, ThePictureRenderHoldsHim) {
  PersonboyLayer* boy = showBoy();
  ASSERT_NE(boy, nullptr);
  runFrames(1);
  auto* picture = dynamic_cast<reef::RenderTexture*>(boy->getPictureRender());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(boy->getboynode()->getContentSize().width, 640);
  const reef::Image image = picture->newImage(*renderer);
  // Image rows count from the top: 400 - 344 + 10 = 66 points above the bottom edge is row 894 of
  // 960. The corner pixel below must stay clear, so the picture holds him without a backdrop.
  EXPECT_EQ(image.pixel(320, 960 - (400 - 344 + 10)).a, 255) << "his hair";
  EXPECT_EQ(image.pixel(5, 5).a, 0);
}

}  // namespace
}  // namespace heroine_testing
