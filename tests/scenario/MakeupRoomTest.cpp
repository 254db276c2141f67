// The makeup room in the running game: a child's whole visit from the first
// page to the well-done step (hair style and eye colour swapped, every
// make-up board painted past the completion rate, some of it rubbed off with
// the remover, perfume, a necklace and a hair clip), the remover on the screen,
// the pages and the end of the room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/MakeupForm.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/Monster/MonsterShader.h"
#include "GUI/UIManager.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "scenario/RoomScenario.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

MakeupForm* makeup() { return dynamic_cast<MakeupForm*>(UIManager::instance()->findForm(WINDOW_MAKEUP)); }

// A picture of the heroine ("Image_toufa", "Image_eyeball_left", ...).
reef::ui::ImageView* heroineImage(const char* name) {
  Form* heroine = UIManager::instance()->findForm(WINDOW_PERSON);
  return heroine ? dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(heroine, name)) : nullptr;
}

std::string heroinePicture(const char* name) {
  reef::ui::ImageView* image = heroineImage(name);
  return image ? image->getRenderFile() : "";
}

int colourDistance(reef::Color4B a, reef::Color4B b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct RubbedShares {
  float leftBare = 0, rightPainted = 0;
};

class MakeupRoomTest : public RoomScenario {
 protected:
  // Paints every board of the tool and checks each passed the completion rate.
  static void paintAll(reef::AutomationDriver& driver, int type, float rowGap,
                       const std::string& shotName = "") {
    SCOPED_TRACE("tool " + std::to_string(type));
    const std::vector<MonsterBase*> boards = blemishesOf(type);
    ASSERT_FALSE(boards.empty());
    paintOver(driver, type, boards, rowGap, shotName);
    for (MonsterBase* board : boards) EXPECT_TRUE(board->getCurrMonsterGraphicsNotZeroPixel());
    EXPECT_EQ(useOf(type), ITEM_USE_DONE);
  }

  // Over a painting blemish's picture, on three screens (before the make-up, made
  // up, after rubbing): the share of the made-up samples left of `leftOf` (a share
  // of the picture's width) that show the bare face again, and the share of
  // those right of `rightOf` that still show the make-up.
  static RubbedShares rubbedShares(const MonsterBase* monster, const reef::Image& bare,
                                   const reef::Image& painted, const reef::Image& rubbed, float leftOf,
                                   float rightOf) {
    const reef::Size size = monster->getImage()->getContentSize();
    size_t leftBare = 0, left = 0, rightPainted = 0, right = 0;
    for (int y = 0; y < static_cast<int>(size.height); y += 2) {
      for (int x = 0; x < static_cast<int>(size.width); x += 2) {
        const reef::Color4B before = screenColourOf(bare, monster, x, y);
        const reef::Color4B after = screenColourOf(painted, monster, x, y);
        if (colourDistance(before, after) < 60) continue;  // no make-up shows here
        const reef::Color4B now = screenColourOf(rubbed, monster, x, y);
        const bool showsBare = colourDistance(now, before) < colourDistance(now, after);
        if (x < size.width * leftOf) {
          ++left;
          leftBare += showsBare;
        } else if (x >= size.width * rightOf) {
          ++right;
          rightPainted += !showsBare;
        }
      }
    }
    EXPECT_GT(left + right, 10u);
    RubbedShares shares;
    if (left) shares.leftBare = static_cast<float>(leftBare) / static_cast<float>(left);
    if (right) shares.rightPainted = static_cast<float>(rightPainted) / static_cast<float>(right);
    return shares;
  }
};

TEST_F(MakeupRoomTest, AChildPlaysTheRoomFromTheFirstPageToTheLast) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    ASSERT_NE(makeup(), nullptr);

    // Page 0: a hair style and an eye colour from the sub-menus.
    chooseVariant(driver, ITEM_TYPE_REPLACE_20, 11);
    EXPECT_EQ(heroinePicture("Image_toufa"), "res/makeup/makeup_toufa_style02.png");
    EXPECT_EQ(useOf(ITEM_TYPE_REPLACE_20), ITEM_USE_DONE);
    chooseVariant(driver, ITEM_TYPE_REPLACE_21, 15);
    EXPECT_EQ(heroinePicture("Image_eyeball_left"), "res/makeup/makeup_yanzhu02.png");
    EXPECT_EQ(useOf(ITEM_TYPE_REPLACE_21), ITEM_USE_DONE);
    shot(driver, "makeup_page0");

    // Page 1: foundation, then blush in the chosen colour.
    turnPage(driver, true);
    ASSERT_EQ(makeup()->getCurrentPage(), 1);
    paintAll(driver, ITEM_TYPE_TOOL_22, 28, "makeup_page1");
    chooseVariant(driver, ITEM_TYPE_TOOL_23, 19);
    paintAll(driver, ITEM_TYPE_TOOL_23, 16);

    // Page 2: eye shadow, liner, brows.
    turnPage(driver, true);
    chooseVariant(driver, ITEM_TYPE_TOOL_24, 23);
    paintAll(driver, ITEM_TYPE_TOOL_24, 14);
    paintAll(driver, ITEM_TYPE_TOOL_25, 6, "makeup_page2");
    paintAll(driver, ITEM_TYPE_TOOL_26, 6);

    // Page 3: lipstick, gloss, lashes.
    turnPage(driver, true);
    chooseVariant(driver, ITEM_TYPE_TOOL_27, 27);
    paintAll(driver, ITEM_TYPE_TOOL_27, 9);
    paintAll(driver, ITEM_TYPE_TOOL_28, 9, "makeup_page3");
    paintAll(driver, ITEM_TYPE_TOOL_29, 6);

    // Page 4: glitter, a face painting, freckles.
    turnPage(driver, true);
    paintAll(driver, ITEM_TYPE_TOOL_30, 16);
    chooseVariant(driver, ITEM_TYPE_TOOL_31, 31);
    paintAll(driver, ITEM_TYPE_TOOL_31, 6);
    paintAll(driver, ITEM_TYPE_TOOL_32, 5, "makeup_page4");

    // Page 5: the remover takes the left cheek's make-up off again (its glitter comes off
    // clean, which completes the remover); perfume.
    turnPage(driver, true);
    auto* freckles = dynamic_cast<MonsterShader*>(blemishesOf(ITEM_TYPE_TOOL_32).front());
    ASSERT_NE(freckles, nullptr);
    const float frecklesPainted = freckles->coverageRate();
    paintOver(driver, ITEM_TYPE_TOOL_33, {freckles}, 6, "makeup_page5", 0.35f);
    EXPECT_LT(freckles->coverageRate(), frecklesPainted - 0.2f);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_33), ITEM_USE_DONE);
    useToolOnEach(driver, ITEM_TYPE_TOOL_34, blemishesOf(ITEM_TYPE_TOOL_34));
    driver.wait(0.6f);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_34), ITEM_USE_DONE);

    // Page 6: a necklace and a hair clip.
    turnPage(driver, true);
    const std::vector<MonsterBase*> necklace = blemishesOf(ITEM_TYPE_REPLACE_35);
    ASSERT_EQ(necklace.size(), 1u);
    chooseVariant(driver, ITEM_TYPE_REPLACE_35, 51);
    EXPECT_TRUE(necklace[0]->getImage()->isVisible());
    EXPECT_EQ(necklace[0]->getImage()->getRenderFile(), "res/makeup/makeup_xianglian02.png");
    chooseVariant(driver, ITEM_TYPE_REPLACE_38, 55);
    shot(driver, "makeup_page6");
    chooseVariant(driver, ITEM_TYPE_REPLACE_35, 181);  // takes it off
    EXPECT_FALSE(necklace[0]->getImage()->isVisible());
    EXPECT_EQ(heroinePicture("Image_toushi"), "res/makeup/makeup_toushi02.png");
    EXPECT_TRUE(profile().headwearShown);
    ASSERT_NE(heroineImage("Image_toushi"), nullptr);
    EXPECT_TRUE(heroineImage("Image_toushi")->isVisible());  // the first clip chosen shows at once

    // Right on the last page: the well-done step; the page stays.
    turnPage(driver, true);
    EXPECT_EQ(makeup()->getCurrentPage(), 6);
    EXPECT_NE(UIManager::instance()->findForm(WINDOW_WELLDONE), nullptr);
    // The end runs at once; the result then takes over the screen.
    notify::post(notify::kRoomResult);
    EXPECT_EQ(makeup()->getCurrentPage(), MakeupForm::kFinalPage);
    EXPECT_TRUE(profile().photoRoomOpen);
    EXPECT_FALSE(makeup()->getLayoutRoot()->isVisible());
  });
}

TEST_F(MakeupRoomTest, TheRemoverRubsMakeUpOffWhereItIsDragged) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    const auto toPage = [&](int page) {
      while (makeup()->getCurrentPage() < page) turnPage(driver, true);
      while (makeup()->getCurrentPage() > page) turnPage(driver, false);
    };
    // Rubbing bare skin does nothing for the remover.
    toPage(5);
    paintOver(driver, ITEM_TYPE_TOOL_33, blemishesOf(ITEM_TYPE_TOOL_24), 14);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_33), ITEM_USE_PART);

    // Lipstick paints on an overlay, gloss and freckles on single boards.
    auto* lipstick = dynamic_cast<MonsterShader*>(blemishesOf(ITEM_TYPE_TOOL_27).front());
    auto* gloss = dynamic_cast<MonsterShader*>(blemishesOf(ITEM_TYPE_TOOL_28).front());
    auto* freckles = dynamic_cast<MonsterShader*>(blemishesOf(ITEM_TYPE_TOOL_32).front());
    ASSERT_TRUE(lipstick && lipstick->getOverlay());
    ASSERT_TRUE(gloss && gloss->getGraphicsBoard() && freckles && freckles->getGraphicsBoard());
    const reef::Image bare = screen(driver);
    toPage(3);
    chooseVariant(driver, ITEM_TYPE_TOOL_27, 27);
    paintAll(driver, ITEM_TYPE_TOOL_27, 9);
    paintAll(driver, ITEM_TYPE_TOOL_28, 9);
    toPage(4);
    paintAll(driver, ITEM_TYPE_TOOL_32, 5);
    const float frecklesPainted = freckles->coverageRate();
    toPage(5);
    const reef::Image painted = screen(driver);

    // The pad over the left cheek takes those freckles off, the right cheek keeps its own.
    paintOver(driver, ITEM_TYPE_TOOL_33, {freckles}, 6, "makeup_page5", 0.35f);
    EXPECT_LT(freckles->coverageRate(), frecklesPainted - 0.2f);
    EXPECT_GT(freckles->coverageRate(), 0.2f);
    const RubbedShares partly = rubbedShares(freckles, bare, painted, screen(driver), 0.45f, 0.55f);
    EXPECT_GE(partly.leftBare, 0.8f);
    EXPECT_GE(partly.rightPainted, 0.8f);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_33), ITEM_USE_PART);

    // Rubbed over the lips, the lipstick and the gloss come off; the remover has done its work.
    paintOver(driver, ITEM_TYPE_TOOL_33, {lipstick}, 9);
    EXPECT_LE(lipstick->coverageRate(), MonsterShader::kCleanRate);
    EXPECT_LE(gloss->coverageRate(), MonsterShader::kCleanRate);
    driver.wait(HeroineReactions::kLongestSeconds);  // her smile at the finished remover has gone
    EXPECT_GE(rubbedShares(lipstick, bare, painted, screen(driver), 1.0f, 1.0f).leftBare, 0.8f);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_33), ITEM_USE_DONE);
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_27), ITEM_USE_DONE);

    // The lipstick paints again after the remover.
    toPage(3);
    paintAll(driver, ITEM_TYPE_TOOL_27, 9);
  });
}

TEST_F(MakeupRoomTest, TheRoomEndsOnlyWhileItIsTheCurrentRoom) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    profile().currentRoom = ROOM_DRESS;
    notify::post(notify::kRoomResult);
    driver.wait(0.2f);
    ASSERT_NE(makeup(), nullptr);
    EXPECT_EQ(makeup()->getCurrentPage(), 0);
    EXPECT_FALSE(profile().photoRoomOpen);
    EXPECT_TRUE(makeup()->getLayoutRoot()->isVisible());
  });
}

TEST_F(MakeupRoomTest, PagesStopAtTheEndsAndTheLeftButtonShowsOnlyAfterTheFirst) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    EXPECT_EQ(reef::AutomationDriver::findFrontMostVisible("Button_left"), nullptr);
    // A swipe to the right on page 0 only plays the page sound.
    driver.drag(toWindow({20, 30}), toWindow({620, 30}), 0.1f);
    driver.wait(0.4f);
    EXPECT_EQ(makeup()->getCurrentPage(), 0);
    EXPECT_EQ(effectPlays("res/Sound/android/effect_chongtian.ogg"), 1u);
    for (int page = 1; page < MakeupForm::kPageCount; ++page) {
      turnPage(driver, true);
      EXPECT_EQ(makeup()->getCurrentPage(), page);
    }
    EXPECT_NE(reef::AutomationDriver::findFrontMostVisible("Button_left"), nullptr);
  });
}

}  // namespace
}  // namespace scenario
