// The dress room's result shows the heroine close up, whatever tool the child
// finished on: the result's ribbon and "+N" counter at the top of the screen
// would hide her head at full length. The photo from the result's camera
// button takes her as the result shows her; the photo room frames her anew.
#include <algorithm>
#include <string>

#include "GUI/Game/GameScene.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIManager.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "game/dress/DressRoomTest.h"

namespace dress_test {
namespace {

// Her panels bob this far up and back.
constexpr float kBob = 20;
// The crown tool and a crown: the tallest thing on her head.
constexpr int kCrownTool = 37;
constexpr int kCrown = 131;

struct ResultCase {
  const char* name;
  reef::Size screen;
  int finishingPage;
};

class DressResultTest : public DressRoomTest, public ::testing::WithParamInterface<ResultCase> {
 protected:
  void SetUp() override {
    DressRoomTest::SetUp();
    if (IsSkipped()) return;
    const reef::Size screen = GetParam().screen;
    if (screen.width != 640 || screen.height != 960) restartOnScreen(screen);
    enterRoom(ROOM_DRESS);
    form = dressForm();
    ASSERT_NE(form, nullptr);
    person = roomScene()->getPersonLayer();
    ASSERT_NE(person, nullptr);
    upper = find(person, "Panel_person");
    ASSERT_NE(upper, nullptr);
  }

  // Crowned, then on the page the room ends on, as a child leaves it.
  void dressAndFinishOn(int page) {
    form->clickBtnPanelFunc(form->getItemTypeList().size() - 1);
    runSeconds(0.6f);
    ASSERT_EQ(form->getCurrentItem(), form->getItem(kCrownTool));
    form->getCurrentItem()->RefreshItemAndMonsterImage(kCrown);
    form->clickBtnPanelFunc(page);
    runSeconds(0.6f);
    ASSERT_NEAR(upper->getScale(), page == 0 ? SUP_ROLE_SCALE_DRESSNEAR : SUP_ROLE_SCALE_DRESSFAR, 1e-4)
        << "the page's own framing first";
    notify::post(notify::kRoomResult);
    ASSERT_NE(resultPanel(), nullptr);
  }

  reef::Node* resultPanel() const { return form->getChildByTag(GameForm::kResultPanelTag); }
  reef::Node* resultNode(const char* name) const { return find(resultPanel(), name); }

  void expectCloseUp(const char* when) const {
    EXPECT_NEAR(upper->getScale(), SUP_ROLE_SCALE_DRESSNEAR, 1e-4) << when;
    EXPECT_NEAR(upper->getPositionX(), SUP_ROLE_VECDRESSPOSNEAR.x * SUP_SCALE_X, 0.01) << when;
    EXPECT_NEAR(upper->getPositionY(), SUP_ROLE_VECDRESSPOSNEAR.y * SUP_SCALE_Y, kBob)
        << when << ": only her bob moves her";
  }

  // The top of her head (face, hair and crown), at the highest point of her bob.
  float headTop() const {
    float top = std::max(windowRect(find(person, "Image_shangbanshen")).maxY(),
                         windowRect(find(person, "Image_toufa")).maxY());
    reef::Node* crown = find(person, "Image_toushi");
    if (crown && crown->isVisible()) top = std::max(top, windowRect(crown).maxY());
    return top + kBob;
  }

  DressForm* form = nullptr;
  PersonLayer* person = nullptr;
  reef::Node* upper = nullptr;
};

TEST_P(DressResultTest, TheResultShowsHerCloseUpWithHerHeadClearOfTheRibbonAndTheCounter) {
  dressAndFinishOn(GetParam().finishingPage);
  if (HasFatalFailure()) return;
  runSeconds(0.5f);  // her 0.3 s move
  expectCloseUp("when the result shows");

  reef::Node* ribbon = resultNode("Image_banner");
  reef::Node* counter = resultNode("Image_count_bg");
  ASSERT_NE(ribbon, nullptr);
  ASSERT_NE(counter, nullptr);
  const float top = headTop();
  EXPECT_LT(top, windowRect(counter).minY()) << "the counter stands above her head";
  EXPECT_LT(top, windowRect(ribbon).minY()) << "the ribbon stands above her head";
  const reef::Rect eyes = windowRect(find(person, "Image_eyeball_left"));
  EXPECT_GT(eyes.minY(), windowRect(resultNode("Button_camera")).maxY())
      << "the buttons stand below her face";

  // The photo of the result's camera is taken as the result shows her.
  reef::Node* camera = resultNode("Button_camera");
  ASSERT_NE(camera, nullptr);
  tap(centreOf(camera));
  runSeconds(0.5f);  // the flash
  ASSERT_NE(UIManager::instance()->findForm(WINDOW_PHOTO), nullptr) << "the photo was taken";
  expectCloseUp("in the photo");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DressResultTest,
    ::testing::Values(ResultCase{"EarringsPhone", {640, 960}, 0}, ResultCase{"NecklacesPhone", {640, 960}, 1},
                      ResultCase{"DressesPhone", {640, 960}, 2}, ResultCase{"TailsPhone", {640, 960}, 3},
                      ResultCase{"CrownsPhone", {640, 960}, 4}, ResultCase{"EarringsTablet", {1536, 2048}, 0},
                      ResultCase{"DressesTablet", {1536, 2048}, 2},
                      ResultCase{"CrownsTablet", {1536, 2048}, 4}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

class DressResultToPhotoRoomTest : public DressResultTest {};

// The photo room's own framing wins, even over her close-up move still under way.
TEST_P(DressResultToPhotoRoomTest, ThePhotoRoomFramesHerForThePhotoStudio) {
  dressAndFinishOn(GetParam().finishingPage);
  if (HasFatalFailure()) return;
  runFrames(2);
  reef::Node* toPhotoRoom = resultNode("Button_tocamera");
  ASSERT_NE(toPhotoRoom, nullptr);
  tap(centreOf(toPhotoRoom));
  runSeconds(1.0f);
  ASSERT_EQ(roomScene()->getRoom(), ROOM_PHOTO);
  EXPECT_NEAR(upper->getScale(), SUP_ROLE_CAMER_SCALE_DRESSFAR, 1e-4);
  EXPECT_NEAR(upper->getPositionX(), SUP_ROLE_CAMER_VECDRESSPOSFAR.x * SUP_SCALE_X, 0.01);
  EXPECT_NEAR(upper->getPositionY(), SUP_ROLE_CAMER_VECDRESSPOSFAR.y * SUP_SCALE_Y, kBob + 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pages, DressResultToPhotoRoomTest,
                         ::testing::Values(ResultCase{"TailsPhone", {640, 960}, 3}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace dress_test
