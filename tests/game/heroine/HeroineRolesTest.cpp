// The heroine as she is drawn: the three customers look different (skin,
// hair, eyes), and the request bubble and the sea creatures show over the
// room. Also writes docs/screenshots/heroine_roles.png and heroine_spa.png
// (set LAGOONA_SCREENSHOT_DIR to write them there).
#include <array>
#include <cstdlib>

#include "GUI/Game/GameScene.h"
#include "HeroineTest.h"
#include "anim/SkeletonAnimation.h"
#include "render/Image.h"
#include "render/RenderTexture.h"

namespace heroine_testing {
namespace {

class HeroineRolesTest : public HeroineTest {
 protected:
  // The running scene (room background and heroine) as a picture, rows from the top.
  reef::Image renderScene() {
    runFrames(2);
    auto* target = reef::RenderTexture::create(640, 960);
    target->beginWithClear(*renderer, {0, 0, 0, 0});
    scene->visit(*renderer, reef::Mat4::identity(), 0);
    target->end(*renderer);
    return target->newImage(*renderer);
  }

  // A point of her sheet (heroine.parts.json, origin 260, 380, y down) in the picture,
  // with the panels at their layout place (320, 390).
  static reef::Color4B at(const reef::Image& image, int sheetX, int sheetY) {
    const int x = 320 + sheetX - 260;
    const int yUp = 390 + 380 - sheetY;
    return image.pixel(x, 960 - yUp);
  }

  static reef::Color4B atWindow(const reef::Image& image, Vec2 point) {
    return image.pixel(static_cast<int>(point.x), 960 - static_cast<int>(point.y));
  }

  static int distance(reef::Color4B a, reef::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
};

TEST_F(HeroineRolesTest, TheThreeCustomersDifferInSkinHairAndEyes) {
  auto* background = reef::ui::ImageView::create("res/makeup/makeup_bg.png");
  background->setPosition(320, 480);
  scene->addChild(background, -1);
  struct Look {
    reef::Color4B skin, hair, iris;
  };
  std::array<Look, 3> looks;
  std::array<reef::Image, 3> pictures;
  for (int role = 0; role < 3; ++role) {
    PersonLayer* person = showHeroine(ROOM_MAKEUP, static_cast<EGameRole>(role));
    ASSERT_NE(person, nullptr);
    pictures[role] = renderScene();
    // Cheek skin beside the nose, a lock of hair beside her face, the iris below its highlight.
    looks[role] = {at(pictures[role], 232, 232), at(pictures[role], 132, 300), at(pictures[role], 206, 190)};
    person->removeFromParent();
    reef::AutoreleasePool::instance().drain();
  }
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      EXPECT_GT(distance(looks[a].skin, looks[b].skin), 30) << "skin of roles " << a << " and " << b;
      EXPECT_GT(distance(looks[a].hair, looks[b].hair), 60) << "hair of roles " << a << " and " << b;
      EXPECT_GT(distance(looks[a].iris, looks[b].iris), 60) << "eyes of roles " << a << " and " << b;
    }
  }
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();

  const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
  if (!folder) return;
  // The three side by side, each cropped to her.
  constexpr int kLeft = 80, kTop = 100, kWidth = 480, kHeight = 800;
  reef::Image sheet(kWidth * 3, kHeight);
  for (int role = 0; role < 3; ++role)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        sheet.setPixel(role * kWidth + x, y, pictures[role].pixel(kLeft + x, kTop + y));
  EXPECT_TRUE(sheet.saveToFile(std::string(folder) + "/heroine_roles.png"));
}

TEST_F(HeroineRolesTest, TheBubbleAndTheCreaturesShowOverTheSpaRoom) {
  auto* background = reef::ui::ImageView::create("res/spa/spa_bg.png");
  background->setPosition(320, 480);
  scene->addChild(background, -1);
  player->missionRoom = ROOM_SPA;
  player->missionItemId = 5;
  PersonLayer* person = showHeroine(ROOM_SPA, ROLE_CUSTOMER_0);
  ASSERT_NE(person, nullptr);
  person->setPersonPosition(SUP_ROLE_VECSPAPOS, SUP_ROLE_SCALE_SPA);
  const reef::Image plain = renderScene();

  person->isShowPaoPao(true);
  person->isShowDuihao(true);
  // One creature of each group, held mid-swim where the room is free of her.
  const std::vector<std::pair<SeaCreature, Vec2>> places = {{SeaCreature::Yu02, {120, 820}},
                                                            {SeaCreature::Turtle, {500, 880}},
                                                            {SeaCreature::Jellyfish, {560, 560}}};
  auto allThere = [&] {
    for (const auto& [creature, place] : places)
      if (!person->getCreature(creature)) return false;
    return true;
  };
  for (unsigned seed = 1; seed < 500 && !allThere(); ++seed) {
    person->hideFishAnimation();
    std::srand(seed);
    person->showFishAni();
  }
  ASSERT_TRUE(allThere());
  for (const auto& [creature, place] : places) {
    person->getCreature(creature)->stopAllActions();
    person->getCreature(creature)->setPosition(place);
  }
  const reef::Image dressed = renderScene();

  for (const auto& [creature, place] : places)
    EXPECT_GT(distance(atWindow(plain, place), atWindow(dressed, place)), 40)
        << seaCreatureKind(creature).animation;
  reef::Node* lower = find(person, "Panel_2");
  const Vec2 bubbleCentre = lower->convertToWorldSpace({-141, 400});
  EXPECT_GT(distance(atWindow(plain, bubbleCentre), atWindow(dressed, bubbleCentre)), 40)
      << "the wish's icon";
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();

  if (const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(dressed.saveToFile(std::string(folder) + "/heroine_spa.png"));
  }
}

}  // namespace
}  // namespace heroine_testing
