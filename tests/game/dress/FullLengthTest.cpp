// The characters at the rooms' full-length framing (0.25) on the shipped art:
// the heroine from under the clothes rail down to just over the stage, her
// tail's root under the frill at her hips; the boy from his hair to his shoes
// on the floor, every piece of his clothes at his body's scale and on his body.
#include <vector>

#include "GUI/Game/GameScene.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "anim/SkeletonAnimation.h"
#include "game/dress/DressRoomTest.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace dress_test {
namespace {

// Window rows (y up) of the room backgrounds the characters stand in.
constexpr float kUnderTheRail = 810;  // the hems of the dresses on the rail
constexpr float kFloorTop = 290;      // the back edge of the stage and of the sand
constexpr float kFloorBottom = 170;   // the carousel and the tool bar begin below
// Her panels bob 20 points up and back.
constexpr float kBob = 20;
// A mermaid floats: her fin hangs this far over the stage at most.
constexpr float kFinOverStage = 60;

class FullLengthTest : public DressRoomTest {};

TEST_F(FullLengthTest, TheHeroineStandsFromUnderTheRailToTheStage) {
  enterRoom(ROOM_DRESS);
  PersonLayer* person = roomScene()->getPersonLayer();
  ASSERT_NE(person, nullptr);
  ASSERT_FLOAT_EQ(find(person, "Panel_2")->getScale(), SUP_ROLE_SCALE_DRESSFAR) << "the dresses are current";
  reef::SkeletonAnimation* tail = person->getTailSkeleton();
  ASSERT_NE(tail, nullptr);
  const reef::Rect tailBox = rectOf(tail, tail->getSkeletonBounds());
  const reef::Rect hair = windowRect(find(person, "Image_toufa"));
  const reef::Rect frill = windowRect(find(person, "Image_xiabanshen"));

  EXPECT_LT(hair.maxY(), kUnderTheRail - kBob) << "her head is under the rail";
  EXPECT_GT(hair.maxY(), kUnderTheRail - 140) << "and not far below it";
  EXPECT_LT(tailBox.minY(), kFloorTop + kFinOverStage) << "her fin hangs just over the stage";
  EXPECT_GT(tailBox.minY(), kFloorBottom);
  EXPECT_GT(tailBox.maxY(), frill.minY()) << "the tail's root hides under the frill";
  EXPECT_LT(tailBox.maxY(), frill.maxY());
  EXPECT_TRUE(frill.containsPoint(tail->convertToWorldSpace({0, 0}))) << "the tail hangs from her hips";

  // Every tail keeps that length.
  for (const int entry : {161, 162, 163, 196, 197, 198, 199, 200}) {
    person->RefreshYuWeiAni(entry);
    tail = person->getTailSkeleton();
    ASSERT_NE(tail, nullptr) << entry;
    tail->update(0);
    const reef::Rect box = rectOf(tail, tail->getSkeletonBounds());
    EXPECT_NEAR(box.size.height, tailBox.size.height, 12) << "entry " << entry;
    EXPECT_NEAR(box.minY(), tailBox.minY(), 12) << "entry " << entry;
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(FullLengthTest, TheBoyStandsOnTheFloorWithEveryPieceOnHisBody) {
  enterRoom(ROOM_DRESS_BOY);
  PersonboyLayer* boy = roomScene()->getPersonBoyLayer();
  ASSERT_NE(boy, nullptr);
  reef::Node* panel = find(boy, "Panel_person");
  ASSERT_FLOAT_EQ(panel->getScale(), SUP_ROLE_BOY_SCALE_DRESSFAR);
  auto* body = find<reef::ui::ImageView>(panel, "Image_shang");
  ASSERT_NE(body, nullptr);
  const reef::Rect hair = windowRect(find(panel, "Image_hair"));
  const reef::Rect shoes = windowRect(find(panel, "Image_xie"));
  const reef::Rect figure = windowRect(body).unionWith(windowRect(find(panel, "Image_xiabanshen")));

  EXPECT_LT(hair.maxY(), 960 - 150) << "his head is clear of the top bar";
  EXPECT_GT(hair.maxY(), 960 - 380) << "a child's height";
  EXPECT_LT(shoes.minY(), kFloorTop) << "his shoes stand on the sand";
  EXPECT_GT(shoes.minY(), kFloorBottom);

  // His clothes of the dress room: at his body's scale, on his body (their
  // pictures keep their records' centres and may reach past him, clear).
  std::vector<MonsterBase*> pieces;
  for (reef::Node* child : panel->getChildren())
    if (auto* piece = dynamic_cast<MonsterBase*>(child)) pieces.push_back(piece);
  EXPECT_EQ(pieces.size(), 5u) << "cape front and back, top, trousers, shoes";
  for (MonsterBase* piece : pieces) {
    ASSERT_NE(piece->getImage(), nullptr);
    const std::string name = piece->getImage()->getRenderFile();
    EXPECT_FLOAT_EQ(piece->getScale() * piece->getImage()->getScale(), body->getScale()) << name;
    const reef::Rect box = windowRect(piece->getImage());
    EXPECT_TRUE(figure.intersects(box)) << name << " lies off his body";
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

}  // namespace
}  // namespace dress_test
