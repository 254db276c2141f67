// The heroine in the real room scene: the customer's looks, her place and
// idle animation in the dress room, a sea creature that reacts to a tap, and
// the back key she answers.
#include <gtest/gtest.h>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/PersonLayer.h"
#include "Support/SupLayout.h"
#include "anim/SkeletonAnimation.h"
#include "scenario/GameScenario.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

class HeroineRoomTest : public GameScenario {
 protected:
  // From the home screen into a room, as a door of the hub does.
  static void enterRoom(AutomationDriver& driver, EGameRoom room, EGameRole customer) {
    driver.wait(3);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    Player* player = EntityMgr::instance()->getPlayer();
    player->currentRoom = room;
    player->customerId = customer;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.frames(2);
  }
};

TEST_F(HeroineRoomTest, InTheDressRoomSheBobsBlinksAndACreatureReactsToATap) {
  play([&](AutomationDriver& driver) {
    ASSERT_NO_FATAL_FAILURE(enterRoom(driver, ROOM_DRESS, ROLE_CUSTOMER_2));
    ASSERT_EQ(sceneId(), SCENE_GAME);
    auto* person = dynamic_cast<PersonLayer*>(form(WINDOW_PERSON));
    ASSERT_NE(person, nullptr) << "the room scene shows the heroine";
    auto* body = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(person, "Image_shangbanshen"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getRenderFile(), "res/person/person_body_up_2.png") << "the customer's looks";
    ASSERT_NE(person->getHairSkeleton(), nullptr) << "hair as a skeleton outside the spa";
    reef::Node* panel = reef::ui::seekNodeByName(person, "Panel_person");
    EXPECT_FLOAT_EQ(panel->getScale(), SUP_ROLE_SCALE_DRESSFAR);
    const float placed = panel->getPositionY();
    driver.wait(2);
    EXPECT_NEAR(panel->getPositionY(), placed + 20, 0.5f) << "she bobs in the dress room";
    reef::Node* lid = reef::ui::seekNodeByName(person, "Image_biyanLeft");
    EXPECT_FALSE(lid->isVisible());
    driver.wait(3.07f);  // 5.1 s after she came in
    EXPECT_TRUE(lid->isVisible()) << "and blinks";
    driver.wait(0.2f);
    EXPECT_FALSE(lid->isVisible());

    // Creatures come every 15 s; tap the first one that can react.
    reef::SkeletonAnimation* swimmer = nullptr;
    SeaCreature which = SeaCreature::Jellyfish;
    for (int round = 0; round < 12 && !swimmer; ++round) {
      driver.wait(15);
      for (SeaCreature creature : {SeaCreature::Yu01, SeaCreature::Yu02, SeaCreature::Yu03,
                                   SeaCreature::Turtle, SeaCreature::Crab}) {
        reef::SkeletonAnimation* node = person->getCreature(creature);
        if (!node) continue;
        driver.wait(seaCreatureKind(creature).swimSeconds / 2 - 0.5f);  // into the middle of the screen
        if ((node = person->getCreature(creature))) {
          swimmer = node;
          which = creature;
          break;
        }
      }
    }
    ASSERT_NE(swimmer, nullptr) << "a creature swam by within three minutes";
    driver.tapAt(windowPointOf(swimmer, {0, 0}));
    ASSERT_NE(swimmer->getCurrent(0), nullptr);
    EXPECT_EQ(swimmer->getCurrent(0)->animationName(), seaCreatureKind(which).reaction);
    driver.wait(swimmer->getCurrent(0)->animation().duration() * (1 + seaCreatureKind(which).extraReactions) +
                seaCreatureKind(which).exitSeconds + 0.2f);
    EXPECT_EQ(person->getCreature(which), nullptr) << "it swam out after its reaction";

    // The heroine answers the back key in a room: one "leave the room?" box.
    driver.keyBack();
    EXPECT_NE(form(WINDOW_DIALOG), nullptr);
    EXPECT_EQ(sceneId(), SCENE_GAME);
  });
}

}  // namespace
}  // namespace scenario
