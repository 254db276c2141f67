// Every paint tool leaves a mark a child sees: one second of zigzag over a
// blemish's place, aimed with the tip of the tool as it is drawn on the
// screen, changes at least 60 % of the place's pixels by a colour difference
// a person sees (not a tint), on each of the three customers' skins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/Monster/MonsterShader.h"
#include "scenario/ChildDrag.h"
#include "scenario/RoomScenario.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

// A difference of colour (RGB sum) that reads as paint, not as a tint of the skin.
constexpr int kSeen = 50;
constexpr float kShareSeen = 0.6f;
// No more than rounding: what paint over all of the board does not change is hidden.
constexpr int kHidden = 6;
// One second of drag in frames, five passes across the place.
constexpr int kZigzagFrames = 60;
constexpr int kPasses = 5;

struct PaintCase {
  EGameRoom room;
  int tool;
  int page;
};

const PaintCase kCases[] = {
    {ROOM_SPA, ITEM_TYPE_TOOL_17, 6},  // face mask
    {ROOM_MAKEUP, 22, 1},              // foundation
    {ROOM_MAKEUP, 23, 1},              // blush
    {ROOM_MAKEUP, 24, 2},              // eye shadow
    {ROOM_MAKEUP, 25, 2},              // eyeliner
    {ROOM_MAKEUP, 26, 2},              // brows
    {ROOM_MAKEUP, 27, 3},              // lipstick
    {ROOM_MAKEUP, 28, 3},              // lip gloss
    {ROOM_MAKEUP, 29, 3},              // mascara
    {ROOM_MAKEUP, 30, 4},              // glitter
    {ROOM_MAKEUP, 31, 4},              // face painting
    {ROOM_MAKEUP, 32, 4},              // freckles
};
const EGameRole kSkins[] = {ROLE_CUSTOMER_0, ROLE_CUSTOMER_1, ROLE_CUSTOMER_2};

int distance(reef::Color4B a, reef::Color4B b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class PaintMarkTest : public RoomScenario,
                      public ::testing::WithParamInterface<std::tuple<PaintCase, EGameRole>> {
 protected:
  // The room for that customer, as the hub's door leads into it.
  static void enterRoomAs(reef::AutomationDriver& driver, EGameRoom room, EGameRole customer) {
    driver.wait(3.2f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    profile().customerId = customer;
    profile().currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.0f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
    ASSERT_NE(roomForm(), nullptr);
  }

  // Paints the blemish's board over all of it, as if every pixel had been reached.
  static void paintAllOf(const MonsterBase* monster) {
    const auto* shader = dynamic_cast<const MonsterShader*>(monster);
    ASSERT_NE(shader, nullptr);
    GraphicsBoard* board = shader->getGraphicsBoard();
    if (!board && shader->getOverlay()) board = shader->getOverlay()->getLatestGraphicsBoard();
    ASSERT_NE(board, nullptr);
    board->SetEraser(nullptr, true);
  }

  // The blemish's place is where its picture is opaque and its paint can show
  // (a pixel under her hair or eyes never changes); the share of it that the
  // zigzag changed visibly.
  static float shareChanged(const MonsterBase* monster, const reef::Image& picture, const reef::Image& before,
                            const reef::Image& after, const reef::Image& full, size_t* place) {
    size_t changed = 0;
    *place = 0;
    for (int y = 1; y < picture.height(); y += 3) {
      for (int x = 1; x < picture.width(); x += 3) {
        if (picture.pixel(x, y).a < 128) continue;
        const reef::Color4B bare = screenColourOf(before, monster, x, y);
        if (distance(bare, screenColourOf(full, monster, x, y)) <= kHidden) continue;
        ++*place;
        changed += distance(bare, screenColourOf(after, monster, x, y)) >= kSeen;
      }
    }
    return *place ? static_cast<float>(changed) / static_cast<float>(*place) : 0.0f;
  }
};

TEST_P(PaintMarkTest, AOneSecondZigzagChangesMostOfThePlaceVisiblyOnEverySkin) {
  const PaintCase paint = std::get<0>(GetParam());
  const EGameRole skin = std::get<1>(GetParam());
  play([&](reef::AutomationDriver& driver) {
    enterRoomAs(driver, paint.room, skin);
    if (HasFatalFailure()) return;
    for (int page = 0; page < paint.page; ++page) turnPage(driver, true);
    const std::vector<MonsterBase*> places = blemishesOf(paint.tool);
    ASSERT_FALSE(places.empty());
    for (const MonsterBase* place : places) {
      reef::Image picture;
      ASSERT_TRUE(picture.initWithFile(place->getMonster()->defaultPic));
      const reef::Image before = screen(driver);
      zigzagOver(driver, tool(paint.tool), blemishBox(place), kZigzagFrames, kPasses);
      const reef::Image after = screen(driver);
      paintAllOf(place);
      driver.frames(1);
      const reef::Image full = screen(driver);
      size_t samples = 0;
      const float share = shareChanged(place, picture, before, after, full, &samples);
      EXPECT_GT(samples, 10u);
      EXPECT_GE(share, kShareSeen) << "blemish " << place->getMonster()->defaultPic << ": " << share * 100
                                   << " % of " << samples << " samples changed";
    }
  });
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<PaintCase, EGameRole>>& info) {
  return "tool" + std::to_string(std::get<0>(info.param).tool) + "_customer" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryPaintTool, PaintMarkTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kSkins)),
                         caseName);

}  // namespace
}  // namespace scenario
