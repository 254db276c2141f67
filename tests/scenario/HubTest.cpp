// The house hub from a fresh profile: the first opening, locked doors and
// their tips, the road into a room, the curtains of rooms finished in the
// rooms, the rating prompt, the back key; and the house shop's purchases,
// locks and house changes, through the real forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/Player.h"
#include "GUI/BuyTipForm.h"
#include "GUI/CongratulationForm.h"
#include "GUI/DialogBase.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/HouseDoors.h"
#include "GUI/HouseForm.h"
#include "GUI/HouseShop.h"
#include "GUI/MessageBox.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UnlockTipForm.h"
#include "GUI/VideoForm.h"
#include "anim/SkeletonAnimation.h"
#include "audio/RecordingAudioEngine.h"
#include "base/SettingsStore.h"
#include "render/RenderTexture.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

// plays() compares this text character for character with the file of each recorded call. If the
// game's path changes, the count silently becomes 0, and a check that expects no sound would still
// pass.
constexpr const char* kRoomUnlocked = "res/Sound/android/effect_roomjiesuo.ogg";
constexpr const char* kHouseChange = "res/Sound/android/effect_housechange.ogg";

// Shared helpers for the hub and shop tests. They look the forms up anew at each call and hand out
// no stored pointers, because reopening the hub or closing the shop replaces the objects behind
// them. After such a step, fetch a form again instead of keeping the old pointer.
class HubTest : public GameScenario {
 protected:
  // The cast gives null both when the window is not open and when the form is of another type, so
  // a null check covers both cases.
  static SelectForm* hub() { return dynamic_cast<SelectForm*>(form(WINDOW_SELECT)); }
  static HouseForm* shop() { return dynamic_cast<HouseForm*>(form(WINDOW_HOUSE)); }
  static Player* player() { return EntityMgr::instance()->getPlayer(); }
  static reef::SettingsStore& saved() { return reef::SettingsStore::instance(); }

  // From the logo through the title screen's start button into the hub.
  static void openHub(AutomationDriver& driver) {
    // The logo has to be over before the title screen's start panel can be tapped.
    driver.wait(3.2f);
    tapNode(driver, "Panel_start");
    driver.wait(1.5f);
    // A failing ASSERT leaves only this helper, not the test that called it. It also requires the
    // helper to return void.
    ASSERT_EQ(sceneId(), SCENE_SELECT);
    ASSERT_NE(hub(), nullptr);
  }

  // Leaves for the title screen and comes back: a new opening of the hub.
  static void reopenHub(AutomationDriver& driver) {
    // Changes the scene directly, without taps, and gives each change one frame to take effect.
    // Callers can therefore time the hub's delayed events from almost the moment it opened.
    SceneManager::instance()->onStatusChanged(SCENE_HOME);
    driver.frames(1);
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    driver.frames(1);
    ASSERT_NE(hub(), nullptr);
  }

  // Taps the middle of the node, given in its own coordinates: a node of 200 by 100 is tapped at
  // (100, 50) and windowPointOf turns that into window pixels.
  static void tapAtNode(AutomationDriver& driver, const reef::Node* node) {
    ASSERT_NE(node, nullptr);
    const reef::Size size = node->getContentSize();
    driver.tapAt(windowPointOf(node, {size.width * 0.5f, size.height * 0.5f}));
  }

  // A missing image gives an empty string, so a comparison with a path fails readably instead of
  // dereferencing null.
  static std::string picture(const reef::ui::ImageView* image) { return image ? image->getRenderFile() : ""; }

  // Gives an empty string when the room has no curtain and also when track 0 plays nothing. Tests
  // that need to know the curtain is gone ask getCurtain itself. The hub must be open.
  static std::string curtainAnimation(int room) {
    reef::SkeletonAnimation* curtain = hub()->getCurtain(room);
    reef::TrackEntry* entry = curtain ? curtain->getCurrent(0) : nullptr;
    return entry ? entry->animationName() : "";
  }

  // Counts over the whole recording, so the result is a running total: a test that saw 2 and sees
  // 2 again later knows that nothing was played in between.
  static size_t plays(const std::string& file) {
    size_t count = 0;
    for (const reef::AudioCall& call : audio().calls())
      count += call.operation == "playEffect" && call.file == file;
    return count;
  }

  // Looks at direct children only and compares the exact type name, so a node deeper in the tree
  // is not counted.
  static size_t childrenOfType(reef::Node* parent, const char* type) {
    size_t count = 0;
    for (reef::Node* child : parent->getChildren()) count += std::string(child->typeName()) == type;
    return count;
  }

  // Opens the shop and waits until its row has scrolled in.
  static void openShop(AutomationDriver& driver) {
    tapNode(driver, "Button_houselevel");
    driver.wait(1.0f);
    ASSERT_NE(shop(), nullptr);
    // The form alone is not enough: tapHouse needs the row's pictures, and house 174 stands for
    // the row having been built.
    ASSERT_NE(shop()->getHouseImage(174), nullptr);
  }

  // Scrolls the row so that the house is in the middle, then taps it.
  static void tapHouse(AutomationDriver& driver, int id) {
    reef::ui::ScrollView* list = shop()->getHouseList();
    reef::ui::ImageView* house = shop()->getHouseImage(id);
    ASSERT_NE(house, nullptr);
    // Shifts the row by the distance from the house to the middle of the list. With a list 600
    // wide and a house at x 900, the row goes to 300 - 900 = -600, which brings the house to 300.
    list->setInnerContainerPosition({list->getContentSize().width * 0.5f - house->getPositionX(), 0});
    // The frame comes before the tap point is worked out, so that the point is taken from the
    // house's new place.
    driver.frames(1);
    tapAtNode(driver, house);
  }

  // Reaches the amount through the player's own spending and earning instead of writing the field,
  // because tests compare the saved gold as well. From 1000 to 300 it spends 700, from 50 to 300
  // it earns 250, and an equal amount does neither.
  static void setGold(int gold) {
    if (player()->totalGold > gold) player()->spendGold(player()->totalGold - gold);
    if (player()->totalGold < gold) player()->earnGold(gold - player()->totalGold);
    ASSERT_EQ(player()->totalGold, gold);
  }

  // The text for a missing counter can never equal a number, so the failure message tells a lost
  // label from a wrong amount.
  static std::string goldShown() {
    reef::ui::TextAtlas* label = hub()->getMenuBar() ? hub()->getMenuBar()->getGoldLabel() : nullptr;
    return label ? label->getString() : "(no gold counter)";
  }

  // A missing card gives -1, which fails the checks for a scale near 1.
  static float cardScale() {
    reef::Node* card = reef::ui::seekNodeByName(shop(), "Image_bg");
    return card ? card->getScale() : -1;
  }
};

TEST_F(HubTest, TheFirstOpeningWritesTheFirstHouseOpensTheSpaAndLocksTheOtherDoors) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // The default of -1 tells a key that was never written from the first house's id, so this
    // proves that the opening saved it.
    EXPECT_EQ(saved().getInteger(Player::kCurrHouseKey, -1), 174);
    EXPECT_EQ(player()->currHouseId, 174);
    EXPECT_EQ(picture(hub()->getRoomImage()), "res/house/house01.png");
    EXPECT_EQ(player()->customerId, 0);
    EXPECT_EQ(player()->lastItemType, ITEM_TYPE_NONE);

    EXPECT_EQ(picture(hub()->getDoor(ROOM_SPA)), "res/house/house_spa.png");
    EXPECT_EQ(hub()->getCurtain(ROOM_SPA), nullptr);
    // The dress room's curtain is the mirrored one: its horizontal scale is -1 where the other two
    // have 1.
    const struct {
      int room;
      const char* picture;
      float curtainScaleX;
    } locked[] = {{ROOM_MAKEUP, "res/house/house_makeup_suo.png", 1},
                  {ROOM_DRESS, "res/house/house_dresseup_suo.png", -1},
                  {ROOM_PHOTO, "res/house/house_photo_suo.png", 1}};
    for (const auto& door : locked) {
      EXPECT_EQ(picture(hub()->getDoor(door.room)), door.picture);
      EXPECT_EQ(curtainAnimation(door.room), HouseDoors::kCurtainLocked) << door.room;
      ASSERT_NE(hub()->getCurtain(door.room), nullptr);
      EXPECT_EQ(hub()->getCurtain(door.room)->getScaleX(), door.curtainScaleX) << door.room;
      EXPECT_TRUE(SelectForm::isRoomLocked(door.room));
    }
    ASSERT_NE(hub()->getMenuBar(), nullptr);
    EXPECT_EQ(hub()->getMenuBar()->getParent(), hub());
    // The hub uses the same menu bar as the rooms, so the buttons that lead between rooms must
    // exist in it but stay hidden. The existence check comes first because the visibility check
    // dereferences the node.
    for (const char* hidden : {"Button_left", "Button_right", "Button_tomakeup", "Button_todress"}) {
      reef::Node* button = reef::ui::seekNodeByName(hub()->getMenuBar(), hidden);
      ASSERT_NE(button, nullptr) << hidden;
      EXPECT_FALSE(button->isVisible()) << hidden;
    }
    for (const char* shown : {"Button_open", "Image_gold_bg"}) {
      reef::Node* node = reef::ui::seekNodeByName(hub()->getMenuBar(), shown);
      ASSERT_NE(node, nullptr) << shown;
      EXPECT_TRUE(node->isVisible()) << shown;
    }
    EXPECT_EQ(goldShown(), std::to_string(player()->totalGold));
    EXPECT_TRUE(hub()->isKeyboardEnabled()) << "the hub answers the back key";

    // The picture is expected to be there right after the opening, without any tap, and to be as
    // large as the window in whole pixels.
    auto* photo = dynamic_cast<reef::RenderTexture*>(hub()->getPictureRender());
    ASSERT_NE(photo, nullptr) << "the photo form's picture of the hub";
    const reef::Size window = reef::Director::instance().getWinSize();
    EXPECT_EQ(photo->pixelWidth(), static_cast<int>(window.width));
    EXPECT_EQ(photo->pixelHeight(), static_cast<int>(window.height));
    EXPECT_TRUE(hub()->getHouseButton()->isVisible()) << "hidden only while it was drawn";
    // Two seconds reach past the one second after which earned rooms open their curtains, so an
    // unlock sound played by mistake would already be recorded.
    driver.wait(2);
    EXPECT_EQ(plays(kRoomUnlocked), 0u) << "nothing was earned";
    EXPECT_EQ(errorsMentioning("house"), 0u);
  });
}

TEST_F(HubTest, ASavedHouseThatIsNoHouseFallsBackToTheFirstWithOneErrorLine) {
  // The settings must be on disk before play() starts the game. The stream is a temporary, so it
  // is closed and its text written out at the end of this statement.
  std::ofstream(std::filesystem::path(dataDir()) / "settings.json")
      << R"({"version": 1, "values": {"CurrHouseID": {"int": 999}}})";
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // The profile's read names the key and the value; nothing else complains of it.
    EXPECT_EQ(errorsMentioning("\"CurrHouseID\" is 999"), 1u);
    EXPECT_EQ(errorsMentioning("house"), 1u);
    // The fallback is written back over 999, not merely used for this session.
    EXPECT_EQ(saved().getInteger(Player::kCurrHouseKey, -1), 174);
    EXPECT_EQ(picture(hub()->getRoomImage()), "res/house/house01.png");
  });
}

TEST_F(HubTest, TheBackKeyClosesTheLockedDoorTipBeforeLeavingTheHub) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    const reef::Vec2 point = windowPointOf(hub()->getDoor(ROOM_PHOTO), {80, 90});
    driver.press(point);
    driver.release(point);
    driver.frames(1);
    ASSERT_NE(form(WINDOW_UNLOCK_TIP), nullptr);
    driver.wait(0.5f);
    driver.keyBack();
    // Closing is animated, so right after the key the tip may be either gone or still shrinking.
    // Both count as closed.
    EXPECT_TRUE(form(WINDOW_UNLOCK_TIP) == nullptr || form(WINDOW_UNLOCK_TIP)->isClosing());
    driver.keyBack();  // while it shrinks: spent on it
    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_UNLOCK_TIP), nullptr) << "back closed the tip";
    EXPECT_EQ(sceneId(), SCENE_SELECT) << "and only the tip";
    driver.keyBack();
    driver.wait(1.0f);
    EXPECT_EQ(sceneId(), SCENE_HOME) << "with no popup open, back leaves the hub";
  });
}

TEST_F(HubTest, ALockedDoorShowsOneTipOfItsModeAndEntersNoRoom) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // Pairs each locked room with the tip mode its door must ask for; the mode also selects the
    // panel checked below.
    const struct {
      int room;
      int mode;
    } doors[] = {{ROOM_MAKEUP, UnlockTipForm::kMakeup},
                 {ROOM_DRESS, UnlockTipForm::kDress},
                 {ROOM_PHOTO, UnlockTipForm::kCamera}};
    for (const auto& door : doors) {
      SCOPED_TRACE("room " + std::to_string(door.room));
      const reef::Node* image = hub()->getDoor(door.room);
      const reef::Vec2 point = windowPointOf(image, {80, 90});
      driver.press(point);
      // The move between press and release gives the door a third touch event, so a door that
      // opened a tip per event would leave several tips on the hub.
      driver.move(point + reef::Vec2{3, 0});
      driver.release(point);
      driver.frames(1);
      auto* tip = dynamic_cast<UnlockTipForm*>(form(WINDOW_UNLOCK_TIP));
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->getMode(), door.mode);
      EXPECT_EQ(tip->getParent(), hub());
      EXPECT_EQ(childrenOfType(hub(), "UnlockTipForm"), 1u) << "every touch event asked; one tip shows";
      reef::Node* panel = reef::ui::seekNodeByName(tip, UnlockTipForm::panelName(door.mode));
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->isVisible());
      EXPECT_FALSE(tip->isKeyboardEnabled());
      // The tip gets time to finish opening before its button is tapped.
      driver.wait(0.5f);
      tapNode(driver, "Button_ok");
      driver.wait(0.6f);
      EXPECT_EQ(form(WINDOW_UNLOCK_TIP), nullptr) << "OK closed it";
      // A locked door must not mark a room as chosen, since a chosen room also keeps the shop
      // shut, as the spa door's test shows.
      EXPECT_FALSE(hub()->isRoomChosen());
    }
    // The spa door's test reaches the room about 3.6 seconds after its tap. Four seconds are
    // therefore enough for a wrongly started entry to show.
    driver.wait(4);
    EXPECT_EQ(sceneId(), SCENE_SELECT) << "no room was entered";
    EXPECT_EQ(form(WINDOW_LOADING), nullptr);
  });
}

TEST_F(HubTest, TheSpaDoorLeadsThroughTheLoadingScreenIntoTheRoomScene) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // Starts from another room, so that finding the spa afterwards proves the door set it.
    player()->currentRoom = ROOM_PHOTO;
    tapNode(driver, "Image_spa");
    driver.frames(1);
    EXPECT_EQ(player()->currentRoom, ROOM_SPA);
    EXPECT_EQ(picture(hub()->getDoor(ROOM_SPA)), "res/house/house_spa_dianji.png");
    // With touch off, a second tap on the chosen door cannot start the entry again.
    EXPECT_FALSE(hub()->getDoor(ROOM_SPA)->isTouchEnabled());
    tapNode(driver, "Button_houselevel");
    driver.wait(0.5f);
    EXPECT_EQ(form(WINDOW_HOUSE), nullptr) << "a room is chosen: the shop stays shut";
    ASSERT_NE(form(WINDOW_LOADING), nullptr);
    EXPECT_FALSE(hub()->isKeyboardEnabled()) << "the hub stops taking the back key";
    driver.keyBack();
    driver.frames(1);
    EXPECT_EQ(sceneId(), SCENE_SELECT) << "the back key is ignored on the loading screen";
    // Together with the half second above, this reaches past the loading screen's time.
    driver.wait(3.1f);
    EXPECT_EQ(sceneId(), SCENE_GAME);
    EXPECT_EQ(player()->currentRoom, ROOM_SPA);
  });
}

TEST_F(HubTest, RoomsFinishedInTheRoomsOpenTheirCurtainsOneSecondAfterTheNextOpening) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // As the spa and then the makeup room do when they are finished.
    player()->makeupRoomOpen = true;
    // Only the profile's memory is changed here. The saved lock flags stay false until the
    // curtains open, and that difference is what the next opening has to notice.
    player()->photoRoomOpen = true;
    reopenHub(driver);
    // The two waits bracket the one-second delay: at 0.9 seconds the curtains are still locked and
    // at 1.05 seconds they must have opened.
    driver.wait(0.9f);
    for (int room : {ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO})
      EXPECT_EQ(curtainAnimation(room), HouseDoors::kCurtainLocked);
    EXPECT_FALSE(saved().getBool(Player::kMakeupLockKey, false)) << "not before the curtains open";
    driver.wait(0.15f);
    for (int room : {ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}) {
      EXPECT_EQ(hub()->getCurtain(room), nullptr) << "room " << room << " opened";
      EXPECT_FALSE(SelectForm::isRoomLocked(room));
    }
    EXPECT_EQ(picture(hub()->getDoor(ROOM_MAKEUP)), "res/house/house_makeup.png");
    EXPECT_EQ(picture(hub()->getDoor(ROOM_DRESS)), "res/house/house_dresseup.png");
    EXPECT_EQ(picture(hub()->getDoor(ROOM_PHOTO)), "res/house/house_photo.png");
    EXPECT_TRUE(saved().getBool(Player::kMakeupLockKey, false));
    EXPECT_TRUE(saved().getBool(Player::kCameraLockKey, false));
    // Three curtains open but only two flags were raised, one of which covers two rooms, so the
    // sound is expected twice and not three times.
    EXPECT_EQ(plays(kRoomUnlocked), 2u);
    // getCurtain already gives null while the opening animation may still be running as a child of
    // the door. This wait lets that child be removed as well.
    driver.wait(1.2f);
    EXPECT_EQ(childrenOfType(hub()->getDoor(ROOM_MAKEUP), "SkeletonAnimation"), 0u)
        << "the opened curtain went";

    reopenHub(driver);
    driver.wait(1.5f);
    for (int room : {ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO}) EXPECT_EQ(hub()->getCurtain(room), nullptr);
    EXPECT_EQ(plays(kRoomUnlocked), 2u) << "an unlock plays once";
    // Every room is open: a customer's dialog may cover the house until a tap ends it.
    if (hub()->getMissionLayer() && hub()->getMissionLayer()->isVisible()) {
      // The tap only starts the dialog's leaving; the doors are tapped after it has had time to
      // go.
      tapNode(driver, "Panel_geceng");
      driver.wait(2.2f);
    }
    tapNode(driver, "Image_makeup");
    driver.frames(1);
    EXPECT_EQ(form(WINDOW_UNLOCK_TIP), nullptr);
    EXPECT_EQ(player()->currentRoom, ROOM_MAKEUP);
  });
}

TEST_F(HubTest, TheFirstPhotoGivesTheSecondHouseOnce) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    player()->makeupRoomOpen = player()->photoRoomOpen = true;
    // Saves both rooms as already unlocked, so that the next opening has no curtains to open and
    // the gift is the only news.
    player()->saveRoomLockStatus();
    // As the photo room does with the first photo.
    player()->firstPhotoTaken = true;
    // The photo is noted both in memory and in the settings, so that the two agree when the hub
    // opens.
    saved().setBool(Player::kFirstPhotoKey, true);
    reopenHub(driver);
    // The waits from here add up to a timeline after the opening: the popup is there at 0.6
    // seconds, still shown at 1.9 and gone at 3.1; the tip plays at 3.7 and is over at 5.8; the
    // customer is there at 6.3. Changing one wait shifts every later check.
    driver.wait(0.6f);
    EXPECT_TRUE(saved().getBool("SubmenuItem175", false));
    auto* congratulation = dynamic_cast<CongratulationForm*>(form(WINDOW_CONGRATULATION));
    ASSERT_NE(congratulation, nullptr);
    EXPECT_FALSE(hub()->getMissionLayer()->isVisible())
        << "the customer waits until the house has been shown";
    EXPECT_EQ(congratulation->getSubMenuId(), 175);
    EXPECT_EQ(congratulation->getParent(), hub());
    // The burst starts a little after the popup: no bubbles at 0.6 seconds, one particle system at
    // 0.9.
    EXPECT_EQ(childrenOfType(congratulation->getPosPanel(), "ParticleSystem"), 0u);
    driver.wait(0.3f);
    EXPECT_EQ(childrenOfType(congratulation->getPosPanel(), "ParticleSystem"), 1u) << "the burst's bubbles";
    driver.wait(1.0f);
    EXPECT_NE(form(WINDOW_CONGRATULATION), nullptr) << "shown for two seconds";
    driver.wait(1.2f);
    EXPECT_EQ(form(WINDOW_CONGRATULATION), nullptr) << "it closed itself";
    EXPECT_FALSE(hub()->getTipNode()->isVisible());
    driver.wait(0.6f);
    EXPECT_TRUE(hub()->getTipNode()->isVisible()) << "the change-house tip plays on the house button";
    EXPECT_FALSE(hub()->getMissionLayer()->isVisible()) << "the customer's dialog would cover the tip";
    driver.wait(2.1f);
    EXPECT_FALSE(hub()->getTipNode()->isVisible()) << "and hides when it has played";
    driver.wait(0.5f);
    EXPECT_TRUE(hub()->getMissionLayer()->isVisible()) << "then the customer comes with her dialog";

    reopenHub(driver);
    driver.wait(1);
    EXPECT_EQ(form(WINDOW_CONGRATULATION), nullptr) << "the house is given once";
  });
}

TEST_F(HubTest, TheRatingPromptComesAtTheTenthOpeningAndNeverWhileTheCounterIsOff) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    EXPECT_EQ(player()->hubVisitCount, 1);
    // openHub was the first opening, so the loop makes the second up to the one before
    // kRatingVisit, and the reopening after it is the one that counts.
    for (int opening = 2; opening < SelectForm::kRatingVisit; ++opening) {
      reopenHub(driver);
      EXPECT_EQ(form(WINDOW_VIDEO), nullptr) << "opening " << opening;
    }
    reopenHub(driver);
    auto* prompt = dynamic_cast<VideoForm*>(form(WINDOW_VIDEO));
    ASSERT_NE(prompt, nullptr) << "the rating prompt at the tenth opening";
    EXPECT_EQ(prompt->getParent(), hub());
    EXPECT_EQ(prompt->getMode(), SelectForm::kRatingPromptMode);
    EXPECT_EQ(player()->hubVisitCount, 0) << "showing the prompt starts the count again";

    // A count of -1 switches the prompt off. Twelve openings go past the tenth, and the final
    // check shows that the value is not counted up from -1, which would bring the prompt back
    // later.
    player()->hubVisitCount = -1;
    for (int opening = 0; opening < 12; ++opening) {
      reopenHub(driver);
      EXPECT_EQ(form(WINDOW_VIDEO), nullptr);
    }
    EXPECT_EQ(player()->hubVisitCount, -1);
  });
}

TEST_F(HubTest, TheBackKeyClosesAMessageBoxThenTheShopThenGoesHome) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    openShop(driver);
    // The box is opened directly over the shop with an empty handler, so only the back key's order
    // is tested: box, then shop, then hub.
    showMessageBoxID("Item3", AlertHandler{}, MT_YESNO);
    driver.frames(1);
    driver.keyBack();
    driver.frames(1);
    EXPECT_EQ(form(WINDOW_DIALOG), nullptr);
    EXPECT_NE(shop(), nullptr) << "one press closed one thing";
    driver.keyBack();
    driver.frames(1);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    driver.keyBack();
    driver.frames(2);
    EXPECT_EQ(sceneId(), SCENE_HOME);
  });
}

TEST_F(HubTest, TheBackKeyClosesTheShopTogetherWithItsBuyTip) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    openShop(driver);
    // More than the house costs, so an unchanged 1000 at the end proves that closing by the back
    // key is not taken as a yes.
    setGold(1000);
    tapHouse(driver, 176);
    driver.wait(0.9f);
    ASSERT_NE(form(WINDOW_BUY_TIP), nullptr);
    driver.keyBack();
    driver.frames(1);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(form(WINDOW_BUY_TIP), nullptr) << "no question is left without its shop";
    EXPECT_EQ(sceneId(), SCENE_SELECT);
    EXPECT_EQ(player()->totalGold, 1000);
    EXPECT_FALSE(saved().getBool("SubmenuItem176", false));
  });
}

// ---- the house shop

struct PurchaseCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  // Subtracted from the price of 300: 0 starts with 300 gold and 1 starts with 299.
  int goldBelowPrice;
  const char* answer;  // the buy tip's button
};

// Inherits the hub's helpers and adds the case, so each row of the table runs as a test of its own
// with a fresh game.
class HubPurchaseTest : public HubTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Exactly the price buys the house and leaves 0; one gold less shows "Item3"
// and changes nothing; no changes nothing either.
TEST_P(HubPurchaseTest, TheBuyTipTakesThePriceOnlyWhenTheGoldIsThere) {
  const PurchaseCase c = GetParam();
  play([&](AutomationDriver& driver) {
    openHub(driver);
    openShop(driver);
    // Must equal the price in the game's data for house 176; the tip's price is checked against it
    // below.
    const int price = 300;
    setGold(price - c.goldBelowPrice);
    tapHouse(driver, 176);
    driver.wait(0.5f);
    // The shop remembers which house the question is about until it is answered; -1 at the end of
    // the test means that no question is pending.
    EXPECT_EQ(shop()->getPendingHouseId(), 176);
    auto* tip = dynamic_cast<BuyTipForm*>(form(WINDOW_BUY_TIP));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getPrice(), price);
    EXPECT_EQ(tip->getParent(), shop()) << "the shop's question goes with the shop";
    driver.wait(0.4f);
    tapNode(driver, c.answer);
    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_BUY_TIP), nullptr);
    auto* box = dynamic_cast<DialogBase*>(form(WINDOW_DIALOG));
    // Compares as std::string, because comparing two char pointers would compare addresses and not
    // the text.
    const bool yes = std::string(c.answer) == "Button_yes";
    if (yes && c.goldBelowPrice == 0) {
      EXPECT_EQ(box, nullptr);
      EXPECT_EQ(player()->totalGold, 0);
      EXPECT_EQ(saved().getInteger(Player::kTotalGoldKey, -1), 0);
      EXPECT_EQ(goldShown(), "0") << "the hub's gold counter follows the purchase";
      EXPECT_TRUE(saved().getBool("SubmenuItem176", false));
      ASSERT_NE(form(WINDOW_CONGRATULATION), nullptr);
      // The red channel tells the two drawings apart: 255 for an owned house, 128 for one still
      // darkened by its lock.
      EXPECT_EQ(shop()->getHouseImage(176)->getColor().r, 255) << "drawn as owned";
      EXPECT_FALSE(shop()->getHouseImage(176)->getChildByTag(HouseForm::kLockTag)->isVisible());
      EXPECT_EQ(player()->currHouseId, 174) << "bought, not moved into";
      // With the 0.6 seconds above, this is 2.0 seconds after the answer. The popup opened after
      // the answer, so it must still be there; at 3.1 seconds it must be gone.
      driver.wait(1.4f);
      EXPECT_NE(form(WINDOW_CONGRATULATION), nullptr) << "shown for two seconds";
      driver.wait(1.1f);
      EXPECT_EQ(form(WINDOW_CONGRATULATION), nullptr);
    } else {
      if (yes) {
        ASSERT_NE(box, nullptr);
        reef::Node* text = reef::ui::seekNodeByName(box, "Text_text");
        ASSERT_NE(dynamic_cast<reef::ui::Text*>(text), nullptr);
        EXPECT_EQ(static_cast<reef::ui::Text*>(text)->getString(), getMessageStringID("Item3"));
      } else {
        EXPECT_EQ(box, nullptr);
      }
      EXPECT_EQ(player()->totalGold, price - c.goldBelowPrice);
      // The saved amount is checked apart from the one in memory, so a refused purchase may not
      // touch either.
      EXPECT_EQ(saved().getInteger(Player::kTotalGoldKey, -1), price - c.goldBelowPrice);
      EXPECT_EQ(goldShown(), std::to_string(price - c.goldBelowPrice));
      EXPECT_FALSE(saved().getBool("SubmenuItem176", false));
      EXPECT_EQ(form(WINDOW_CONGRATULATION), nullptr);
      EXPECT_EQ(shop()->getHouseImage(176)->getColor().r, 128) << "still locked";
    }
    driver.wait(0.5f);
    // The tolerance allows for the rounding of an animated scale. The check holds for each answer,
    // as the card must return to full size after a yes, a refusal and a no alike.
    EXPECT_NEAR(cardScale(), 1, 1e-3) << "the shop grew back";
    EXPECT_EQ(shop()->getPendingHouseId(), -1);
  });
}

INSTANTIATE_TEST_SUITE_P(Gold, HubPurchaseTest,
                         ::testing::Values(PurchaseCase{"ExactPrice", 0, "Button_yes"},
                                           PurchaseCase{"OneGoldShort", 1, "Button_yes"},
                                           PurchaseCase{"AnsweredNo", 0, "Button_no"}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info) {
                           // Gives the tests readable names in place of running numbers.
                           return std::string(info.param.name);
                         });

TEST_F(HubTest, LockedUnavailableAndCurrentHousesAnswerAsTheirLockSays) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    openShop(driver);
    tapHouse(driver, 175);
    driver.frames(1);
    auto* tip = dynamic_cast<UnlockTipForm*>(form(WINDOW_UNLOCK_TIP));
    ASSERT_NE(tip, nullptr) << "Lock -1 before it is given";
    EXPECT_EQ(tip->getMode(), UnlockTipForm::kFreeHouse);
    EXPECT_EQ(tip->getParent(), shop());
    driver.wait(0.5f);
    tapNode(driver, "Button_ok");
    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_UNLOCK_TIP), nullptr);

    // Two houses that cannot be had and the one she lives in: a tap on any of them opens no tip,
    // changes nothing and leaves the shop open at full size.
    for (int id : {179, 180, 174}) {
      tapHouse(driver, id);
      driver.wait(0.6f);
      EXPECT_NE(shop(), nullptr) << id;
      EXPECT_EQ(form(WINDOW_UNLOCK_TIP), nullptr) << id;
      EXPECT_EQ(form(WINDOW_BUY_TIP), nullptr) << id;
      EXPECT_NEAR(cardScale(), 1, 1e-3) << id;
    }
    EXPECT_EQ(saved().getInteger(Player::kCurrHouseKey, -1), 174);
    EXPECT_EQ(hub()->getChildByTag(SelectForm::kStarBurstTag), nullptr);
    EXPECT_EQ(plays(kHouseChange), 0u);
  });
}

TEST_F(HubTest, AnotherOwnedHouseClosesTheShopAndTheHubRedrawsWithTheStarBurst) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // The house is granted before the shop opens, so the row is built with it already owned.
    player()->grantSubMenuItem(175);
    openShop(driver);
    EXPECT_NE(shop()->getHouseImage(174)->getChildByTag(HouseForm::kHighlightTag), nullptr);
    tapHouse(driver, 175);
    driver.frames(1);
    // The choice is saved within a frame of the tap, before the shop has closed and the hub has
    // redrawn, so leaving in between does not lose it.
    EXPECT_EQ(saved().getInteger(Player::kCurrHouseKey, -1), 175);
    EXPECT_NE(shop()->getHouseImage(175)->getChildByTag(HouseForm::kHighlightTag), nullptr);
    driver.wait(0.6f);
    EXPECT_EQ(shop(), nullptr) << "the shop closed";
    driver.wait(0.3f);
    EXPECT_EQ(picture(hub()->getRoomImage()), "res/house/house02.png");
    EXPECT_NE(hub()->getChildByTag(SelectForm::kStarBurstTag), nullptr);
    EXPECT_EQ(plays(kHouseChange), 1u);
    // The new house fades in; after this second it must be fully opaque.
    driver.wait(1);
    EXPECT_EQ(hub()->getRoomImage()->getOpacity(), 255);
  });
}

// Seeded random taps on the hub, its menu bar, the shop and its popups, with
// the back key now and then. After every event the profile is whole: the
// gold plus the prices of the houses owned is what it started with, the
// saved gold is the gold, the player lives in a house she may live in, and
// no popup is open twice.
TEST_F(HubTest, RandomTapsNeverBreakTheHouseEconomy) {
  play([&](AutomationDriver& driver) {
    openHub(driver);
    // Nothing on the taps' way may earn gold, as the sum checked after each event is fixed: buying
    // a house for 300 turns 1200 + 0 into 900 + 300.
    const int stock = 1200;
    setGold(stock);
    // The fixed seed repeats the same taps on every run. The numbers are cut with a remainder
    // instead of a standard distribution, whose results may differ between libraries.
    std::mt19937 random(7);
    // Each step taps what a child is likely to find on the screen, now and then anything.
    const char* hubTargets[] = {"Button_houselevel", "Image_spa",   "Image_makeup", "Image_photo",
                                "Button_open",       "Button_home", "Button_no",    "Button_yes"};
    // Yes is listed twice, so two of five taps on an open question accept it and purchases do
    // happen.
    const char* tipTargets[] = {"Button_yes", "Button_yes", "Button_no", "Button_ok", "Image_close"};
    const reef::Size window = reef::Director::instance().getFrameSize();
    int purchases = 0;
    for (int event = 0; event < 160; ++event) {
      SCOPED_TRACE("event " + std::to_string(event));
      const int goldBefore = player()->totalGold;
      // Of ten rolls, 0 is the back key and 1 a tap anywhere. The other eight go to what is open:
      // an open tip first, then the shop, where 2 to 7 tap a house and 8 and 9 close it, else the
      // hub.
      const unsigned roll = random() % 10;
      const bool tipOpen = form(WINDOW_BUY_TIP) || form(WINDOW_UNLOCK_TIP) || form(WINDOW_DIALOG);
      if (roll == 0) {
        driver.keyBack();
      } else if (roll == 1) {
        driver.tapAt({static_cast<float>(random() % static_cast<unsigned>(window.width)),
                      static_cast<float>(random() % static_cast<unsigned>(window.height))});
      } else if (tipOpen) {
        // The name is drawn without regard to which popup is open, so the tap may find no such
        // button; the result is left unused because that is no failure here.
        driver.tap(tipTargets[random() % std::size(tipTargets)]);
      } else if (shop() && shop()->getHouseImage(174)) {
        if (roll < 8) {
          tapHouse(driver, HouseShop::kHouseIds[random() % HouseShop::kHouseIds.size()]);
        } else {
          driver.tap("Image_close");
        }
      } else {
        driver.tap(hubTargets[random() % std::size(hubTargets)]);
      }
      // Waits 0 to 69 frames of a sixtieth, at most 1.15 seconds, so many events land in the
      // middle of an opening or closing animation.
      driver.wait(static_cast<float>(random() % 70) / 60.0f);
      // The back key or a door may have led out of the hub. The test returns there before
      // checking, so that the next event has a hub to tap.
      if (sceneId() != SCENE_SELECT) {
        driver.wait(0.5f);
        SceneManager::instance()->onStatusChanged(SCENE_SELECT);
        driver.frames(2);
        ASSERT_NE(hub(), nullptr);
      }
      int owned = 0;
      for (int id : HouseShop::kHouseIds) {
        // Adds the listed price of each owned house. The first house is among them if it counts as
        // owned, so the sum only works out while that one costs nothing.
        if (player()->GetSubMenuItemStatusByID(id)) owned += HouseShop::record(*player(), id)->price;
      }
      ASSERT_EQ(player()->totalGold + owned, stock);
      // Gold can only fall through a purchase here, so a drop during the event counts as one.
      purchases += player()->totalGold < goldBefore;
      ASSERT_EQ(saved().getInteger(Player::kTotalGoldKey, -1), player()->totalGold);
      // The house she lives in must be one the shop would let her move into, not merely a valid
      // id.
      ASSERT_EQ(HouseShop::card(*player(), player()->currHouseId), HouseShop::Card::Open);
      ASSERT_EQ(saved().getInteger(Player::kCurrHouseKey, -1), player()->currHouseId);
      if (reef::Scene* scene = reef::Director::instance().getRunningScene()) {
        ASSERT_LE(childrenOfType(scene, "HouseForm"), 1u);
      }
    }
    EXPECT_EQ(errorsMentioning("could not be bought"), 0u);
    // Without a single purchase the sums above would hold trivially, so this shows that the run
    // tested something.
    EXPECT_GT(purchases, 0) << "the taps bought something";
  });
}

}  // namespace
}  // namespace scenario
