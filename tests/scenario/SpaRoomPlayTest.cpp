// The spa room in the running game: refilling the bottles with gold, turning
// pages by button and by swipe, and a child's whole visit from the first page
// to the well-done step, every tool on its blemishes.
#include <gtest/gtest.h>

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/SpaForm.h"
#include "GUI/UIManager.h"
#include "Support/Notifications.h"
#include "anim/ParticleSystem.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "scenario/RoomScenario.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"

namespace scenario {
namespace {

constexpr int kPrice = 3;  // commonData.json: a unit of shampoo

SpaForm* spa() { return dynamic_cast<SpaForm*>(UIManager::instance()->findForm(WINDOW_SPA)); }

class SpaRoomPlayTest : public RoomScenario {
 protected:
  static void tapBuy(reef::AutomationDriver& driver, int refillCode) {
    const reef::ui::ImageView* button = spa()->getConsumable(refillCode).buyButton;
    ASSERT_NE(button, nullptr);
    driver.tapAt(toWindow(button->getParent()->convertToWorldSpace(button->getPosition())));
    driver.frames(2);
  }
  // The settings file as the next launch would read it.
  static int saved(const char* key) {
    reef::SettingsStore disk;
    disk.open(reef::SettingsStore::defaultPath());
    return disk.getInteger(key, -100);
  }
  static float toolBarX() { return spa()->getToolBarPanel()->getPositionX(); }
};

struct RefillCase {
  const char* name;
  int units, gold;
  int unitsAfter, goldAfter;
  bool outOfGold, sparkle;
};

TEST_F(SpaRoomPlayTest, ATapFillsTheBottleAsFarAsTheGoldGoesOneSavedUnitAtATime) {
  const RefillCase cases[] = {
      {"3 units, gold for 5", 3, 5 * kPrice, 5, 3 * kPrice, false, true},
      {"3 units, gold for 1", 3, kPrice + 1, 4, 1, true, true},
      {"empty bottle, no gold", 0, kPrice - 1, 0, kPrice - 1, true, false},
      {"full bottle", 5, 10 * kPrice, 5, 10 * kPrice, false, false},
  };
  for (const RefillCase& c : cases) {
    SCOPED_TRACE(c.name);
    play([&](reef::AutomationDriver& driver) {
      enterRoom(driver, ROOM_SPA);
      if (HasFatalFailure()) return;
      if (HasFatalFailure()) return;
      profile().totalGold = c.gold;
      profile().saveTotalGoldSum();
      profile().saveItemSum_Xifaye(c.units);
      spa()->refreshjindutiaoForItem();
      const SpaForm::Consumable& shampoo = spa()->getConsumable(1);
      EXPECT_EQ(shampoo.liquid->isVisible(), c.units > 0);
      EXPECT_FLOAT_EQ(shampoo.bar->getPercent(), c.units * 20.0f);

      tapBuy(driver, 1);

      EXPECT_EQ(profile().shampooCount, c.unitsAfter);
      EXPECT_EQ(profile().totalGold, c.goldAfter);
      EXPECT_EQ(saved(Player::kShampooKey), c.unitsAfter);
      EXPECT_EQ(saved(Player::kTotalGoldKey), c.goldAfter);
      EXPECT_FLOAT_EQ(shampoo.bar->getPercent(), c.unitsAfter * 20.0f);
      EXPECT_EQ(shampoo.liquid->isVisible(), c.unitsAfter > 0);
      if (c.unitsAfter > 0) {
        EXPECT_EQ(shampoo.liquid->getRenderFile(),
                  "res/spa/spa_daoju_xifa_0" + std::to_string(c.unitsAfter) + ".png");
      }
      EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG) != nullptr, c.outOfGold);
      reef::Node* sparkle = shampoo.bar->getChildByTag(60000);
      EXPECT_EQ(sparkle != nullptr, c.sparkle);
      if (sparkle) {
        // At the right end of the filled part.
        EXPECT_FLOAT_EQ(sparkle->getPositionX(), shampoo.bar->getContentSize().width * c.unitsAfter / 5.0f);
        EXPECT_FLOAT_EQ(sparkle->getPositionY(), shampoo.bar->getContentSize().height * 0.5f);
        EXPECT_EQ(effectPlays("res/Sound/android/effect_chongtian.ogg"), 1u);
      }
    });
  }
}

TEST_F(SpaRoomPlayTest, AnEmptyBottleDoesNotStartItsTool) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    profile().saveItemSum_Xifaye(0);
    spa()->refreshjindutiaoForItem();
    const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
    ASSERT_FALSE(foam.empty());
    useToolOnEach(driver, ITEM_TYPE_XIFAYE, foam);
    for (MonsterBase* monster : foam) EXPECT_EQ(monster->getProgress(), 0);
    EXPECT_EQ(useOf(ITEM_TYPE_XIFAYE), ITEM_USE_NONE);
    EXPECT_EQ(profile().shampooCount, 0);
  });
}

TEST_F(SpaRoomPlayTest, PagesTurnByTheButtonsAndByAFastSwipeOnTheBarOnly) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    const float home = toolBarX();
    const reef::Vec2 bar = toWindow({320, 30});  // the shelf, below the tools

    // A slow 300-unit drag in small steps turns nothing.
    driver.drag(bar, toWindow({20, 30}), 2.0f);
    driver.drag(toWindow({20, 30}), bar, 2.0f);
    driver.wait(0.4f);
    EXPECT_EQ(spa()->getCurrentPage(), 0);
    // A fast swipe over the heroine turns nothing either.
    driver.drag(toWindow({500, 500}), toWindow({100, 500}), 0.1f);
    driver.wait(0.4f);
    EXPECT_EQ(spa()->getCurrentPage(), 0);

    driver.drag(toWindow({600, 30}), toWindow({20, 30}), 0.1f);  // about 100 units per move event
    driver.wait(0.4f);
    EXPECT_EQ(spa()->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(toolBarX(), home - 640);
    // One touch turns one page however long it goes on.
    driver.drag(toWindow({620, 30}), toWindow({0, 30}), 0.2f);
    driver.wait(0.4f);
    EXPECT_EQ(spa()->getCurrentPage(), 2);

    turnPage(driver, false);
    EXPECT_EQ(spa()->getCurrentPage(), 1);
    driver.drag(toWindow({20, 30}), toWindow({620, 30}), 0.1f);
    driver.wait(0.4f);
    EXPECT_EQ(spa()->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(toolBarX(), home);
    // Page dots follow.
    for (int page = 0; page < SpaForm::kPageCount; ++page) {
      auto* dot = dynamic_cast<reef::ui::ImageView*>(
          reef::ui::seekNodeByName(spa(), "Panel_star")->getChildByTag(page));
      ASSERT_NE(dot, nullptr);
      EXPECT_EQ(dot->getRenderFile(), page == 0 ? GameForm::kPageDotOn : GameForm::kPageDotOff);
    }
  });
}

TEST_F(SpaRoomPlayTest, AChildPlaysTheRoomFromTheFirstPageToTheLast) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;

    // Page 0: the shampoo lathers the hair, the shower rinses the foam away.
    const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
    ASSERT_EQ(foam.size(), 6u);
    useToolOnEach(driver, ITEM_TYPE_XIFAYE, foam, 0.7f, "spa_page0", 5);
    for (MonsterBase* monster : foam) {
      EXPECT_TRUE(monster->getMonsterVisual());
      EXPECT_TRUE(monster->getImage()->isVisible());
    }
    EXPECT_EQ(useOf(ITEM_TYPE_XIFAYE), ITEM_USE_DONE);
    EXPECT_EQ(profile().shampooCount, 4);
    EXPECT_EQ(saved(Player::kShampooKey), 4);
    useToolOnEach(driver, ITEM_TYPE_TOOL_1, foam);
    driver.wait(0.6f);
    for (MonsterBase* monster : foam) {
      EXPECT_FALSE(monster->getMonsterVisual());
      EXPECT_FALSE(monster->getImage()->isVisible());
    }
    EXPECT_NE(useOf(ITEM_TYPE_TOOL_1), ITEM_USE_NONE);

    // Page 1: conditioner, rinsed again.
    turnPage(driver, true);
    ASSERT_EQ(spa()->getCurrentPage(), 1);
    const std::vector<MonsterBase*> cream = ofType(blemishesOf(ITEM_TYPE_HUFASU), MONSTER_TYPE_PAOMO_0);
    ASSERT_EQ(cream.size(), 5u);
    useToolOnEach(driver, ITEM_TYPE_HUFASU, cream);
    for (MonsterBase* monster : cream) EXPECT_TRUE(monster->getMonsterVisual());
    // A general tool: used, never finished by foam.
    EXPECT_EQ(useOf(ITEM_TYPE_HUFASU), ITEM_USE_PART);
    EXPECT_EQ(saved(Player::kConditionerKey), 4);
    useToolOnEach(driver, ITEM_TYPE_TOOL_3, cream, 0.7f, "spa_page1", 2);
    driver.wait(0.6f);
    for (MonsterBase* monster : cream) EXPECT_FALSE(monster->getMonsterVisual());

    // Page 2: drops run down the wet hair; the dryer blows them off and dries it, the band ties it.
    turnPage(driver, true);
    const std::vector<MonsterBase*> drops = blemishesOf(ITEM_TYPE_CHUIFENGJI);
    ASSERT_EQ(drops.size(), 4u);
    for (MonsterBase* monster : drops) EXPECT_TRUE(monster->getMonsterVisual());
    useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, drops, 0.7f, "spa_page2", 1);
    for (MonsterBase* monster : drops) EXPECT_FALSE(monster->getMonsterVisual());
    EXPECT_EQ(useOf(ITEM_TYPE_CHUIFENGJI), ITEM_USE_PART);
    useToolOnEach(driver, ITEM_TYPE_CHUIFENGJI, {drops[0]});  // no drop left: the hair is dry
    EXPECT_EQ(useOf(ITEM_TYPE_CHUIFENGJI), ITEM_USE_DONE);
    useToolOnEach(driver, ITEM_TYPE_HAIR, {drops[0]});
    EXPECT_EQ(useOf(ITEM_TYPE_HAIR), ITEM_USE_DONE);

    // Page 3: face wash, the sponge takes the foam off and shows the water, the towel wipes it.
    turnPage(driver, true);
    const std::vector<MonsterBase*> faceFoam = blemishesOf(ITEM_TYPE_XIMIANNAI);
    ASSERT_EQ(faceFoam.size(), 5u);
    useToolOnEach(driver, ITEM_TYPE_XIMIANNAI, faceFoam);
    for (MonsterBase* monster : faceFoam) EXPECT_TRUE(monster->getMonsterVisual());
    EXPECT_EQ(useOf(ITEM_TYPE_XIMIANNAI), ITEM_USE_DONE);
    EXPECT_EQ(saved(Player::kFaceWashKey), 4);
    useToolOnEach(driver, ITEM_TYPE_TOOL_7, blemishesOf(ITEM_TYPE_TOOL_7));
    for (MonsterBase* monster : faceFoam) EXPECT_FALSE(monster->getMonsterVisual());
    const std::vector<MonsterBase*> stains = ofType(blemishesOf(ITEM_TYPE_TOOL_8), MONSTER_TYPE_SHUIZI_6);
    ASSERT_EQ(stains.size(), 3u);
    for (MonsterBase* monster : stains) EXPECT_TRUE(monster->getMonsterVisual());
    useToolOnEach(driver, ITEM_TYPE_TOOL_8, twice(stains), 1.1f, "spa_page3", 0);
    for (MonsterBase* monster : stains) EXPECT_FALSE(monster->getMonsterVisual());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_8), ITEM_USE_DONE);

    // Page 4: steam, pimples squeezed then cleared, dirt wiped off with the cotton swab.
    turnPage(driver, true);
    const std::vector<MonsterBase*> steam = lowestFirst(blemishesOf(ITEM_TYPE_ZHENGLIAN));
    useToolOnEach(driver, ITEM_TYPE_ZHENGLIAN, steam);
    for (MonsterBase* monster : steam) EXPECT_NE(monster->getProgress(), 0);
    EXPECT_EQ(useOf(ITEM_TYPE_ZHENGLIAN), ITEM_USE_DONE);
    const std::vector<MonsterBase*> pimples = blemishesOf(ITEM_TYPE_QUDOU_10);
    ASSERT_EQ(pimples.size(), 3u);
    useToolOnEach(driver, ITEM_TYPE_QUDOU_10, pimples);
    for (MonsterBase* monster : pimples) {
      EXPECT_EQ(monster->getProgress(), 1);
      EXPECT_EQ(monster->getImage()->getRenderFile(), "res/spa/monster_doudou02.png");
    }
    EXPECT_EQ(useOf(ITEM_TYPE_QUDOU_10), ITEM_USE_DONE);
    useToolOnEach(driver, ITEM_TYPE_QUDOU_11, twice(pimples), 1.1f, "spa_page4", 1);
    for (MonsterBase* monster : pimples) {
      EXPECT_EQ(monster->getProgress(), 2);
      EXPECT_EQ(monster->getImage()->getOpacity(), 0);
    }
    EXPECT_EQ(useOf(ITEM_TYPE_QUDOU_11), ITEM_USE_DONE);
    useToolOnEach(driver, ITEM_TYPE_TOOL_12, twice(blemishesOf(ITEM_TYPE_TOOL_12)), 1.1f);
    EXPECT_TRUE(blemishesOf(ITEM_TYPE_TOOL_12).empty());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_12), ITEM_USE_DONE);

    // Page 5: patches stick on the spots and change with the sub-menu; the eye mask treats the bags.
    turnPage(driver, true);
    const std::vector<MonsterBase*> spots = blemishesOf(ITEM_TYPE_TIEPIAN_13);
    ASSERT_EQ(spots.size(), 2u);
    for (MonsterBase* spot : spots) useToolOnEach(driver, ITEM_TYPE_TIEPIAN_13, {spot});
    for (MonsterBase* spot : spots) EXPECT_TRUE(spot->getMonsterVisual());
    EXPECT_EQ(useOf(ITEM_TYPE_TIEPIAN_13), ITEM_USE_DONE);
    chooseVariant(driver, ITEM_TYPE_TIEPIAN_14, 2);
    driver.wait(0.6f);
    for (MonsterBase* spot : spots) EXPECT_EQ(spot->getImage()->getRenderFile(), "res/spa/spa_tiepian02.png");
    useToolOnEach(driver, ITEM_TYPE_TIEPIAN_14, {spots[0]});
    EXPECT_TRUE(spots[0]->getMonsterVisual());
    useToolOnEach(driver, ITEM_TYPE_TOOL_15, blemishesOf(ITEM_TYPE_TOOL_15), 0.7f, "spa_page5", 1);
    driver.wait(5.0f);
    EXPECT_TRUE(blemishesOf(ITEM_TYPE_TOOL_15).empty());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_15), ITEM_USE_DONE);

    // Page 6: stray hairs plucked; the face mask painted on in the chosen colour.
    turnPage(driver, true);
    useToolOnEach(driver, ITEM_TYPE_TOOL_16, blemishesOf(ITEM_TYPE_TOOL_16));
    EXPECT_TRUE(blemishesOf(ITEM_TYPE_TOOL_16).empty());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_16), ITEM_USE_DONE);
    const std::vector<MonsterBase*> mask = blemishesOf(ITEM_TYPE_TOOL_17);
    ASSERT_EQ(mask.size(), 1u);
    paintOver(driver, ITEM_TYPE_TOOL_17, mask, 24, "spa_page6");
    EXPECT_TRUE(mask[0]->getCurrMonsterGraphicsNotZeroPixel());
    // Another colour lays a fresh layer, measured anew.
    chooseVariant(driver, ITEM_TYPE_TOOL_17, 6);
    EXPECT_FALSE(mask[0]->getCurrMonsterGraphicsNotZeroPixel());
    paintOver(driver, ITEM_TYPE_TOOL_17, mask, 24);
    EXPECT_TRUE(mask[0]->getCurrMonsterGraphicsNotZeroPixel());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_17), ITEM_USE_DONE);

    // Page 7: blackheads shrink away, the wand brightens the dull cheeks.
    turnPage(driver, true);
    // They sit close together: a child dabs until none is left.
    for (int round = 0; round < 4 && !blemishesOf(ITEM_TYPE_TOOL_18).empty(); ++round)
      useToolOnEach(driver, ITEM_TYPE_TOOL_18, blemishesOf(ITEM_TYPE_TOOL_18), 1.1f);
    shot(driver, "spa_page7");
    EXPECT_TRUE(blemishesOf(ITEM_TYPE_TOOL_18).empty());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_18), ITEM_USE_DONE);
    useToolOnEach(driver, ITEM_TYPE_TOOL_19, blemishesOf(ITEM_TYPE_TOOL_19), 1.1f);
    EXPECT_TRUE(blemishesOf(ITEM_TYPE_TOOL_19).empty());
    EXPECT_EQ(useOf(ITEM_TYPE_TOOL_19), ITEM_USE_DONE);

    // Right on the last page: the well-done step; the page stays.
    turnPage(driver, true);
    EXPECT_EQ(spa()->getCurrentPage(), 7);
    EXPECT_NE(UIManager::instance()->findForm(WINDOW_WELLDONE), nullptr);
    // Its next button ends the room: the makeup room opens.
    // The end runs at once; the result then takes over the screen.
    notify::post(notify::kRoomResult);
    EXPECT_EQ(spa()->getCurrentPage(), SpaForm::kFinalPage);
    EXPECT_TRUE(profile().makeupRoomOpen);
    EXPECT_FALSE(spa()->getLayoutRoot()->isVisible());
    spa()->RightBtnCallBackFunc();
    spa()->LeftBtnCallBackFunc();
    EXPECT_EQ(spa()->getCurrentPage(), SpaForm::kFinalPage);
  });
}

}  // namespace
}  // namespace scenario
