// The spa room, played: the room scene built for the spa, and a real tool
// dragged with the driver's touches onto a real blemish on the heroine.
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/PersonLayer.h"
#include "render/NodeGrid.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;
using reef::Vec2;

class SpaRoomTest : public GameScenario {
 protected:
  // Past the logo (which makes the profile), straight into the spa room.
  static GameScene* enterSpa(AutomationDriver& driver) {
    driver.wait(3.2f);
    Player* player = EntityMgr::instance()->getPlayer();
    EXPECT_NE(player, nullptr);
    if (!player) return nullptr;
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = ROOM_SPA;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1);
    return dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
  }

  // The first blemish on the heroine that the tool works on and that shows its picture.
  static MonsterBase* blemishFor(ItemBase* tool) {
    for (MonsterBase* monster : tool->getMonsters()) {
      if (monster->getImage() && !monster->hasPaintingBoard()) return monster;
    }
    return nullptr;
  }
};

TEST_F(SpaRoomTest, TheRoomGreetsWithTheHeroineAndItsBackground) {
  play([&](AutomationDriver& driver) {
    GameScene* room = enterSpa(driver);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(sceneId(), SCENE_GAME);
    ASSERT_NE(room->getPersonLayer(), nullptr);
    EXPECT_TRUE(room->getPersonLayer()->isVisible());
    EXPECT_NE(room->getBgForm(), nullptr);
    EXPECT_NE(room->getMenuControl(), nullptr);
    EXPECT_EQ(room->getGridNode()->getGrid(), nullptr) << "the ripple is over";
    EXPECT_EQ(countOf(hostCalls(), "hideNativeAd"), 1u);
  });
}

TEST_F(SpaRoomTest, AToolDraggedOntoABlemishWorksOnItAndGoesHome) {
  play([&](AutomationDriver& driver) {
    GameScene* room = enterSpa(driver);
    ASSERT_NE(room, nullptr);
    GameForm* spa = room->getGameForm();
    if (!spa) GTEST_SKIP() << "this build has no spa form yet";
    // The shampoo on its first page, and the hidden foam it lathers up on her hair.
    ItemBase* shampoo = spa->getItem(ITEM_TYPE_XIFAYE);
    ASSERT_NE(shampoo, nullptr);
    MonsterBase* foam = blemishFor(shampoo);
    ASSERT_NE(foam, nullptr);
    ASSERT_FALSE(foam->getMonsterVisual());
    reef::ui::ImageView* image = shampoo->getItemImage();
    const Vec2 home = image->getPosition();

    // The tool's working spot lies above its centre: carry the centre below the foam.
    const reef::Rect& spot = shampoo->getItem()->trigger;
    const reef::Size size = image->getContentSize();
    const Vec2 spotFromCentre((spot.midX() - size.width / 2) * image->getScaleX(),
                              (spot.midY() - size.height / 2) * image->getScaleY());
    const Vec2 foamAt = foam->getImage()->convertToWorldSpace(
        {foam->getImage()->getContentSize().width / 2, foam->getImage()->getContentSize().height / 2});
    const Vec2 from = windowPointOf(image, {size.width / 2, size.height / 2});
    const Vec2 to = reef::Director::instance().designToWindow(foamAt - spotFromCentre);
    driver.press(from);
    driver.wait(0.2f);
    for (int step = 1; step <= 20; ++step) driver.move(from + (to - from) * (step / 20.0f));
    driver.move(to + Vec2(1, 0));
    driver.wait(1.0f);  // the hit animation plays and lands
    EXPECT_TRUE(foam->getMonsterVisual()) << "the foam lathered up";
    EXPECT_NE(EntityMgr::instance()->getPlayer()->getItemUse(ITEM_TYPE_XIFAYE), ITEM_USE_NONE);

    driver.release(to + Vec2(1, 0));
    driver.wait(0.7f);
    EXPECT_EQ(image->getPosition(), home) << "the tool glided home";
  });
}

}  // namespace
}  // namespace scenario
