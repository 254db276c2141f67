// The spa room's face mask on the screen: every colour chosen from the
// sub-menu shows where it is painted and stands out from the bare skin, also
// a colour chosen again after another one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "scenario/RoomScenario.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

constexpr int kMaskPage = 6;

int distance(reef::Color4B a, reef::Color4B b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SpaRoomFaceMaskTest : public RoomScenario {
 protected:
  static reef::Image picture(int subMenuId) {
    const ItemSubMenu* entry = profile().getItemSubMenuList()->getItemSubMenuByID(subMenuId);
    reef::Image image;
    EXPECT_NE(entry, nullptr);
    if (entry) EXPECT_TRUE(image.initWithFile(entry->image));
    return image;
  }

  // Pixels of the mask where every colour's picture is opaque, on a coarse grid.
  static std::vector<std::pair<int, int>> samples(const std::vector<reef::Image>& pictures) {
    std::vector<std::pair<int, int>> points;
    const reef::Image& first = pictures.front();
    for (int y = 8; y < first.height(); y += 16) {
      for (int x = 8; x < first.width(); x += 16) {
        bool opaque = true;
        for (const reef::Image& image : pictures) opaque = opaque && image.pixel(x, y).a == 255;
        if (opaque) points.emplace_back(x, y);
      }
    }
    return points;
  }

  // Of the samples where the screen shows one of the pictures' colours (the
  // others are under the hair, the eyes or the lips), the share that shows
  // picture `shown`.
  static float shareShowing(reef::AutomationDriver& driver, const MonsterBase* mask,
                            const std::vector<reef::Image>& pictures, size_t shown) {
    constexpr int kNear = 60;
    const reef::Image frame = screen(driver);
    size_t seenAny = 0, seenShown = 0;
    for (const auto& [x, y] : samples(pictures)) {
      const reef::Color4B seen = screenColourOf(frame, mask, x, y);
      size_t nearest = 0;
      for (size_t i = 1; i < pictures.size(); ++i) {
        if (distance(seen, pictures[i].pixel(x, y)) < distance(seen, pictures[nearest].pixel(x, y)))
          nearest = i;
      }
      if (distance(seen, pictures[nearest].pixel(x, y)) > kNear) continue;
      ++seenAny;
      seenShown += nearest == shown;
    }
    EXPECT_GT(seenAny, 20u);
    return seenAny ? static_cast<float>(seenShown) / static_cast<float>(seenAny) : 0.0f;
  }
};

TEST_F(SpaRoomFaceMaskTest, EveryColourShowsWherePaintedAlsoAColourChosenAgain) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    // The two locked colours owned, so that the sub-menu applies them at once.
    profile().grantSubMenuItem(7);
    profile().grantSubMenuItem(8);
    for (int page = 0; page < kMaskPage; ++page) turnPage(driver, true);
    const std::vector<MonsterBase*> mask = blemishesOf(ITEM_TYPE_TOOL_17);
    ASSERT_EQ(mask.size(), 1u);
    const std::vector<reef::Image> pictures = {picture(5), picture(6), picture(7), picture(8)};
    const reef::Image bare = screen(driver);

    // Each colour (5 is the mask's own picture) over the one before, then 5 and 6 again.
    for (int entry : {5, 6, 7, 8, 5, 6}) {
      SCOPED_TRACE("entry " + std::to_string(entry));
      const size_t shown = static_cast<size_t>(entry - 5);
      chooseVariant(driver, ITEM_TYPE_TOOL_17, entry);
      paintOver(driver, ITEM_TYPE_TOOL_17, mask, 24);
      EXPECT_TRUE(mask[0]->getCurrMonsterGraphicsNotZeroPixel());
      // The rest of the samples are skin left between the strokes, near one colour or another;
      // a colour that did not show would leave the one below it on nearly every sample.
      EXPECT_GE(shareShowing(driver, mask[0], pictures, shown), 0.6f);
      // Standing out from the skin: a colour too close to it looks as if nothing was painted.
      const reef::Image frame = screen(driver);
      const std::vector<std::pair<int, int>> points = samples(pictures);
      size_t standsOut = 0;
      for (const auto& [x, y] : points)
        standsOut +=
            distance(screenColourOf(frame, mask[0], x, y), screenColourOf(bare, mask[0], x, y)) >= 50;
      EXPECT_GE(standsOut * 10, points.size() * 6) << standsOut << " of " << points.size();
    }
  });
}

}  // namespace
}  // namespace scenario
