// The heroine and the boy as the rooms frame them, measured on the pictures
// the game renders of them (the photo capture's own render, window-sized):
// her height on the screen, her head against her height, the dress on her
// body, and in the photo studio both children inside the backdrop board and
// clear of its buttons, at a phone's, a tall phone's and a tablet's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "anim/SkeletonAnimation.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;
using reef::Vec2;

// The layouts' design height: the rooms scale positions to the screen, not the characters.
constexpr float kDesignHeight = 960;

// A box in window pixels, y up.
struct Box {
  int left = 0, bottom = 0, right = -1, top = -1;
  bool empty() const { return right < left || top < bottom; }
  int width() const { return right - left + 1; }
  int height() const { return top - bottom + 1; }
  long area() const { return empty() ? 0 : static_cast<long>(width()) * height(); }
};

// A window-sized picture of one character (top row first), and what its pixels say.
class Silhouette {
 public:
  explicit Silhouette(reef::Image picture) : picture_(std::move(picture)) {}
  int width() const { return picture_.width(); }
  int height() const { return picture_.height(); }
  bool covered(int x, int yUp) const { return picture_.pixel(x, height() - 1 - yUp).a >= 128; }
  Box bounds() const {
    Box box{width(), height(), -1, -1};
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (covered(x, y)) {
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y);
        }
    return box;
  }
  // Leftmost to rightmost covered pixel of a row (0 when the row is clear).
  int rowSpan(int yUp) const {
    int first = -1, last = -1;
    for (int x = 0; x < width(); ++x)
      if (covered(x, yUp)) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first + 1;
  }
  // Where this picture shows something else than `other` (same size): a
  // piece that one has and the other lacks.
  bool differs(const Silhouette& other, int x, int yUp) const {
    const reef::Color4B a = picture_.pixel(x, height() - 1 - yUp),
                        b = other.picture_.pixel(x, height() - 1 - yUp);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 48;
  }
  long differingPixels(const Silhouette& other) const {
    long count = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) count += differs(other, x, y);
    return count;
  }

 private:
  reef::Image picture_;
};

class HeroineFramingTest : public GameScenario, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  static Player& profile() { return *EntityMgr::instance()->getPlayer(); }

  static void enterRoom(AutomationDriver& driver, EGameRoom room) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    profile().customerId = ROLE_CUSTOMER_0;
    profile().photoRoomOpen = true;
    profile().currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.5f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
  }

  static PersonLayer* heroine() { return dynamic_cast<PersonLayer*>(form(WINDOW_PERSON)); }
  static PersonboyLayer* boy() { return dynamic_cast<PersonboyLayer*>(form(WINDOW_PERSON_BOY)); }

  // The render of a character layer (its getPictureRender), no creatures about.
  static Silhouette render(Form* layer) {
    auto* target = dynamic_cast<reef::RenderTexture*>(layer->getPictureRender());
    reef::Renderer* renderer = reef::Renderer::current();
    EXPECT_TRUE(target && renderer);
    if (!target || !renderer) return Silhouette(reef::Image(1, 1));
    return Silhouette(target->newImage(*renderer));
  }

  // Her render with these nodes hidden (shown again afterwards).
  static Silhouette renderWithout(PersonLayer* person, const std::vector<reef::Node*>& hidden) {
    std::vector<std::pair<reef::Node*, bool>> before;
    for (reef::Node* node : hidden)
      if (node) before.emplace_back(node, node->isVisible()), node->setVisible(false);
    Silhouette picture = render(person);
    for (auto& [node, visible] : before) node->setVisible(visible);
    return picture;
  }

  static std::vector<reef::Node*> hairNodes(PersonLayer* person) {
    return {reef::ui::seekNodeByName(person->getnode(), "Image_toufa"),
            reef::ui::seekNodeByName(person->getnode(), "Image_toushi"), person->getHairSkeleton()};
  }

  // The dress pictures on her: the default dress and the dress blemishes' pictures.
  static std::vector<reef::Node*> dressNodes(PersonLayer* person) {
    std::vector<reef::Node*> nodes{reef::ui::seekNodeByName(person->getnode(), "defaultDress")};
    reef::Node* lower = reef::ui::seekNodeByName(person->getnode(), "Panel_2");
    for (reef::Node* child : lower->getChildren())
      if (auto* monster = dynamic_cast<MonsterBase*>(child); monster && monster->getMonsterType() == 30)
        nodes.push_back(monster);
    return nodes;
  }

  // From the crown of her hair to her chin, in window pixels: the chin is the
  // first row under the widest row of her face (hair hidden) that is less
  // than half as wide, where her neck begins.
  static int headHeight(PersonLayer* person, const Box& whole) {
    person->isShowPaoPao(false);
    const Silhouette bare = renderWithout(person, hairNodes(person));
    person->isShowPaoPao(true);
    const Box body = bare.bounds();
    int widestRow = body.top, widest = 0;
    const int faceRows = std::min(body.height(), whole.height() / 4 + 1);
    for (int y = body.top; y > body.top - faceRows; --y) {
      if (bare.rowSpan(y) > widest) widest = bare.rowSpan(y), widestRow = y;
    }
    for (int y = widestRow; y > body.bottom; --y)
      if (bare.rowSpan(y) * 2 < widest) return whole.top - y;
    return whole.height();
  }

  static Box heroineBounds(PersonLayer* person) {
    person->isShowPaoPao(false);
    const Box box = render(person).bounds();
    person->isShowPaoPao(true);
    return box;
  }
};

// Full length in the dress room (0.25 at (320, 670)): she stands a good part
// of the screen tall, her head an eighth to a fifth of her height, and the
// dress a child chose covers a good share of her.
TEST_P(HeroineFramingTest, FullLengthInTheDressRoomSheStandsInProportionInHerDress) {
  setScreen(GetParam().first, GetParam().second);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterRoom(driver, ROOM_DRESS);
    if (HasFatalFailure()) return;
    PersonLayer* person = heroine();
    ASSERT_NE(person, nullptr);
    person->hideFishAnimation();
    tapSubMenuEntry(driver, static_cast<GameForm*>(form(WINDOW_DRESS)), 101);  // the pink gown
    if (HasFatalFailure()) return;
    driver.wait(1.0f);

    const Box whole = heroineBounds(person);
    ASSERT_FALSE(whole.empty());
    EXPECT_GT(whole.height(), kDesignHeight * 0.42f) << "she stands " << whole.height() << " px tall";
    EXPECT_LT(whole.height(), kDesignHeight * 0.72f) << "she stands " << whole.height() << " px tall";
    EXPECT_GE(whole.bottom, 0) << "her fin is on the screen";

    const int head = headHeight(person, whole);
    RecordProperty("height", whole.height());
    RecordProperty("head", head);
    EXPECT_GE(head * 8, whole.height()) << "head " << head << " of " << whole.height();
    EXPECT_LE(head * 5, whole.height()) << "head " << head << " of " << whole.height();

    person->isShowPaoPao(false);
    const Silhouette dressed = render(person);
    const Silhouette undressed = renderWithout(person, dressNodes(person));
    person->isShowPaoPao(true);
    const long dress = dressed.differingPixels(undressed);
    RecordProperty("dress_per_mille", static_cast<int>(dress * 1000 / std::max(1L, whole.area())));
    EXPECT_GE(dress * 100, whole.area() * 8) << "dress " << dress << " px of a box of " << whole.area();
    // On her body: none of the dress's own pixels above her chin.
    long aboveChin = 0;
    for (int y = whole.top - head; y <= whole.top; ++y)
      for (int x = whole.left; x <= whole.right; ++x) aboveChin += dressed.differs(undressed, x, y);
    EXPECT_EQ(aboveChin, 0) << "dress pixels over her head";
  });
  EXPECT_EQ(exitCode, 0);
}

// The close-ups show her upper part: in the spa room her head fills a good
// part of the screen and lies on it whole; in the dress room's near framing too.
TEST_P(HeroineFramingTest, CloseUpsShowHerHeadWholeAndLarge) {
  setScreen(GetParam().first, GetParam().second);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    PersonLayer* person = heroine();
    ASSERT_NE(person, nullptr);
    person->hideFishAnimation();
    const Box whole = heroineBounds(person);
    const int head = headHeight(person, whole);
    RecordProperty("close_up_head", head);
    const Silhouette picture = render(person);
    EXPECT_LT(whole.top, picture.height() - 1) << "the crown of her hair is on the screen";
    EXPECT_GT(head, kDesignHeight * 0.22f) << "head " << head;
    EXPECT_LT(head, kDesignHeight * 0.45f) << "head " << head;
    EXPECT_EQ(whole.bottom, 0) << "her body runs on under the tool bar";
  });
  EXPECT_EQ(exitCode, 0);
}

// The photo studio: her and the boy inside the backdrop board, with the boy and
// without him, and no studio button on either of them.
TEST_P(HeroineFramingTest, InThePhotoStudioBothStayInsideTheBoardAndOffTheButtons) {
  setScreen(GetParam().first, GetParam().second);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterRoom(driver, ROOM_PHOTO);
    if (HasFatalFailure()) return;
    auto* background = dynamic_cast<BgForm*>(form(WINDOW_BACKGROUND));
    ASSERT_NE(background, nullptr);
    PersonLayer* person = heroine();
    PersonboyLayer* him = boy();
    ASSERT_TRUE(person && him);
    // The board of the studio pictures (camera_bg0N_2.svg, y down), inside its outline.
    const reef::Node* picture = background->getBackgroundImage();
    const float height = picture->getContentSize().height;
    const Vec2 low = windowPointOf(picture, {150, height - 765});
    const Vec2 high = windowPointOf(picture, {482, height - 150});
    // The renders are in the scene's points; windowPointOf gives window pixels.
    const Silhouette sample = render(person);
    const float toPointsX = static_cast<float>(sample.width()) / static_cast<float>(GetParam().first);
    const float toPointsY = static_cast<float>(sample.height()) / static_cast<float>(GetParam().second);
    auto points = [&](Vec2 a, Vec2 b) {
      return Box{
          static_cast<int>(std::min(a.x, b.x) * toPointsX), static_cast<int>(std::min(a.y, b.y) * toPointsY),
          static_cast<int>(std::max(a.x, b.x) * toPointsX), static_cast<int>(std::max(a.y, b.y) * toPointsY)};
    };
    const Box board = points(low, high);
    Form* camera = form(WINDOW_CAMERA);
    auto inside = [&](const Box& box, const char* who) {
      ASSERT_FALSE(box.empty()) << who;
      EXPECT_GE(box.left, board.left) << who;
      EXPECT_LE(box.right, board.right) << who;
      EXPECT_GE(box.bottom, board.bottom) << who;
      EXPECT_LE(box.top, board.top) << who;
      for (const char* name : {"Button_house", "Button_bei", "Button_te", "Button_renguan", "Button_renkai",
                               "Button_yifu", "Button_danfan", "Panel_submenu_bg"}) {
        reef::Node* button = reef::ui::seekNodeByName(camera, name);
        if (!button || !button->isVisible()) continue;
        const reef::Size size = button->getContentSize();
        const Box control =
            points(windowPointOf(button, {0, 0}), windowPointOf(button, {size.width, size.height}));
        const bool apart = control.right <= box.left || control.left >= box.right ||
                           control.top <= box.bottom || control.bottom >= box.top;
        EXPECT_TRUE(apart) << name << " lies on " << who;
      }
    };
    driver.wait(0.5f);
    inside(heroineBounds(person), "the heroine beside the boy");
    inside(render(him).bounds(), "the boy");

    tapNode(driver, "Button_renguan");  // the boy goes; she moves to the middle
    driver.wait(1.0f);
    inside(heroineBounds(person), "the heroine alone");
  });
  EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneTallPhoneAndTablet, HeroineFramingTest,
                         ::testing::Values(std::make_pair(640, 960), std::make_pair(1080, 2340),
                                           std::make_pair(1536, 2048)));

}  // namespace
}  // namespace scenario
