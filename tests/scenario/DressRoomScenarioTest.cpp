// The dress rooms played through the automation driver: the heroine gets one
// piece of every tool (free ones, one unlocked by a rewarded video, gold ones
// bought through the economy), the boy one of each of his; the dump shows the
// pictures on them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/DressBoyForm.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/GameScene.h"
#include "Platform/Host.h"
#include "Platform/SupSDK.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

// A host with a rewarded video ready whenever the game asks.
class VideoReadyHost : public Host {
 public:
  std::optional<bool> hasVideoAd() override { return true; }
};

class DressRoomScenarioTest : public GameScenario {
 protected:
  static Player* player() { return EntityMgr::instance()->getPlayer(); }

  // Past the logo, into `room` as the hub's door would lead.
  static void enterRoom(AutomationDriver& driver, EGameRoom room) {
    driver.wait(3.5f);
    player()->customerId = 0;
    // The customer asks for the tail she will get: her bubble and its tick show.
    player()->missionRoom = ROOM_DRESS;
    player()->missionItemId = 197;
    player()->currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1);
    ASSERT_EQ(sceneId(), SCENE_GAME);
  }

  static void tapAt(AutomationDriver& driver, const reef::Node* node) {
    const reef::Size size = node->getContentSize();
    driver.tapAt(windowPointOf(node, {size.width * 0.5f, size.height * 0.5f}));
  }

  // Taps the tool (a tap turns the carousel), waits out the guard, then the entry.
  static void pick(AutomationDriver& driver, DressRoomForm* form, int tool, int entry) {
    reef::ui::ImageView* image = nullptr;
    for (int i = 0; i < DressRoomForm::kToolCount; ++i) {
      if (form->getToolImage(i) && form->getToolImage(i)->getTag() == tool) image = form->getToolImage(i);
    }
    ASSERT_NE(image, nullptr) << "tool " << tool;
    tapAt(driver, image);
    driver.wait(0.6f);
    ASSERT_EQ(form->getCurrentItem(), form->getItem(tool));
    tapSubMenuEntry(driver, form, entry);
  }

  // The dump's tree, parsed.
  std::unique_ptr<rapidjson::Document> dumpTree(AutomationDriver& driver, const std::string& name) {
    const std::string path = dataDir() + "/" + name + ".json";
    EXPECT_TRUE(driver.dump(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.str().c_str());
    EXPECT_FALSE(document->HasParseError());
    return document;
  }

  // Nodes shown on screen (they and every ancestor visible) whose `field` is `value`.
  static int shown(const rapidjson::Value& node, const char* field, const std::string& value) {
    if (!node.IsObject() || (node.HasMember("visible") && !node["visible"].GetBool())) return 0;
    int count = node.HasMember(field) && node[field].IsString() && value == node[field].GetString();
    if (node.HasMember("children")) {
      for (const auto& child : node["children"].GetArray()) count += shown(child, field, value);
    }
    return count;
  }

  // With LAGOONA_SCREENSHOT_DIR set, the screen as <dir>/<name>.png (docs/screenshots).
  static void keepScreenshot(AutomationDriver& driver, const std::string& name) {
    const char* dir = std::getenv("LAGOONA_SCREENSHOT_DIR");
    if (dir) {
      EXPECT_TRUE(driver.screenshot(std::string(dir) + "/" + name + ".png"));
    }
  }

  static std::string imageOf(int entry) {
    return player()->getItemSubMenuList()->getItemSubMenuByID(entry)->image;
  }
};

TEST_F(DressRoomScenarioTest, TheHeroineWearsOnePieceOfEveryToolFreeByVideoAndForGold) {
  setScreen(640, 960);
  play([&](AutomationDriver& driver) {
    enterRoom(driver, ROOM_DRESS);
    SupSDK::instance()->setHost(std::make_unique<VideoReadyHost>());
    auto* form = dynamic_cast<DressForm*>(GameScenario::form(WINDOW_DRESS));
    ASSERT_NE(form, nullptr);
    // Gold pieces are bought through the economy, as the buy tip would.
    ASSERT_TRUE(player()->buySubMenuItem(123, 40));
    ASSERT_TRUE(player()->buySubMenuItem(197, 60));

    pick(driver, form, 40, 101);  // free dress
    pick(driver, form, 39, 123);  // the bag, bought
    pick(driver, form, 42, 197);  // a tail, bought
    pick(driver, form, 37, 131);  // free crown

    auto dump = dumpTree(driver, "dressed");
    const rapidjson::Value* tree = &(*dump)["tree"];
    EXPECT_EQ(shown(*tree, "image", imageOf(101)), 1) << "the dress";
    EXPECT_EQ(shown(*tree, "image", imageOf(123)), 1) << "the bag";
    EXPECT_EQ(shown(*tree, "image", imageOf(131)), 1) << "the crown";
    EXPECT_EQ(shown(*tree, "skeleton", "res/person/yuwei/yuwei06.json"), 1) << "tail 197";
    EXPECT_EQ(shown(*tree, "image", "res/dress/dress_yifu00.png"), 0) << "her own dress is off";
    EXPECT_EQ(player()->totalGold, 0);

    // A free pair first: the earrings frame her close up.
    pick(driver, form, 36, 111);
    driver.wait(0.5f);
    keepScreenshot(driver, "dress_close");
    pick(driver, form, 42, 197);  // full length again, the requested tail ticked
    driver.wait(0.5f);
    keepScreenshot(driver, "dress_full");

    // The earrings need a video: the first tap offers it, the video unlocks
    // them, the next tap puts them on.
    pick(driver, form, 36, 112);
    EXPECT_EQ(form->getPendingSubMenuItemId(), 112);
    ASSERT_NE(GameScenario::form(WINDOW_VIDEO), nullptr) << "the video popup is up";
    ASSERT_TRUE(driver.tap("Button_video"));
    driver.wait(0.6f);
    ASSERT_TRUE(driver.video("0", "ItemVideo"));
    driver.frames(2);
    EXPECT_TRUE(player()->GetVideoSubMenuItemStatusByID(112));
    tapSubMenuEntry(driver, form, 112);
    driver.wait(0.5f);

    dump = dumpTree(driver, "earrings");
    tree = &(*dump)["tree"];
    EXPECT_EQ(shown(*tree, "image", imageOf(112)), 2) << "both earrings";
    EXPECT_EQ(errorsMentioning("dress"), 0u);
  });
}

TEST_F(DressRoomScenarioTest, TheBoyWearsOnePieceOfEachOfHisToolsAndGoesToThePhotoRoom) {
  setScreen(640, 960);
  play([&](AutomationDriver& driver) {
    enterRoom(driver, ROOM_DRESS_BOY);
    auto* form = dynamic_cast<DressBoyForm*>(GameScenario::form(WINDOW_DRESS_BOY));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(player()->buySubMenuItem(185, 30));

    pick(driver, form, 44, 185);  // a cape, bought: front and back
    pick(driver, form, 45, 187);
    pick(driver, form, 46, 169);
    pick(driver, form, 47, 172);

    const auto dump = dumpTree(driver, "boy");
    const rapidjson::Value& tree = (*dump)["tree"];
    EXPECT_EQ(shown(tree, "image", imageOf(185)), 1) << "the cape's front";
    EXPECT_EQ(shown(tree, "image", imageOf(193)), 1) << "the cape's back";
    EXPECT_EQ(shown(tree, "image", imageOf(187)), 1) << "the top";
    EXPECT_EQ(shown(tree, "image", imageOf(169)), 1) << "the trousers";
    EXPECT_EQ(shown(tree, "image", imageOf(172)), 1) << "the shoes";
    keepScreenshot(driver, "dress_boy");

    ASSERT_TRUE(driver.tap("Button_tocamera"));
    driver.wait(1);
    EXPECT_EQ(player()->currentRoom, ROOM_PHOTO);
    EXPECT_EQ(GameScenario::form(WINDOW_DRESS_BOY), nullptr);
    EXPECT_EQ(errorsMentioning("dress"), 0u);
  });
}

}  // namespace
}  // namespace scenario
