// The photo room played through: into the room, a backdrop chosen, the
// viewfinder zoomed, the shutter, the cover saved to the pictures folder,
// the gallery told and the second house given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/MagazineForm.h"
#include "GUI/PictureWriter.h"
#include "base/SettingsStore.h"
#include "render/Image.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using reef::AutomationDriver;
using reef::Vec2;

class PhotoRoomTest : public GameScenario {
 protected:
  // From the title screen straight into the photo room, as a door of the hub leads there.
  static void enterPhotoRoom(AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    Player* player = EntityMgr::instance()->getPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->photoRoomOpen = true;
    player->currentRoom = ROOM_PHOTO;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.5f);
    ASSERT_EQ(sceneId(), SCENE_GAME);
    ASSERT_NE(form(WINDOW_CAMERA), nullptr);
  }

  // The window pixel of the middle of a widget.
  static Vec2 middleOf(const reef::Node* node) {
    const reef::Size size = node->getContentSize();
    return windowPointOf(node, {size.width / 2, size.height / 2});
  }

  // With LAGOONA_SCREENSHOT_DIR set, the screen as <dir>/<name>.png (docs/screenshots).
  static void keepScreenshot(AutomationDriver& driver, const std::string& name) {
    if (const char* dir = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
      EXPECT_TRUE(driver.screenshot(std::string(dir) + "/" + name + ".png"));
    }
  }

  std::vector<fs::path> pictures() const {
    std::vector<fs::path> found;
    const fs::path folder = fs::path(dataDir()) / "Pictures";
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
  }
};

TEST_F(PhotoRoomTest, ABackdropAZoomAndTheShutterGiveASavedCoverAndTheSecondHouse) {
  setScreen(640, 960);  // the design size, as the docs' screenshots
  const int exitCode = play([&](AutomationDriver& driver) {
    enterPhotoRoom(driver);
    auto* camera = static_cast<CameraForm*>(form(WINDOW_CAMERA));
    keepScreenshot(driver, "photo_room");

    // The second backdrop from the sub-menu: the studio and the photo backdrop change.
    reef::ui::Widget* entry = reef::ui::seekWidgetByTag(camera->getSubMenuList(), 165);
    ASSERT_NE(entry, nullptr);
    driver.tapAt(middleOf(entry));
    driver.wait(0.5f);
    auto* background = dynamic_cast<BgForm*>(form(WINDOW_BACKGROUND));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");

    tapNode(driver, "Button_danfan");
    driver.wait(0.5f);
    // Pull the scale down through its window: the zoom goes up.
    reef::ui::ScrollView* scroll = camera->getFocusScroll();
    const Vec2 top = windowPointOf(scroll, {40, 240});
    const Vec2 bottom = windowPointOf(scroll, {40, 40});
    driver.drag(top, bottom, 0.6f);
    driver.wait(1);
    EXPECT_GT(camera->zoomFactor(), 0.5f);
    EXPECT_FALSE(camera->isLensSoundPlaying()) << "the focus sound stops once the scale rests";
    keepScreenshot(driver, "viewfinder");

    tapNode(driver, "Button_paizhao");
    driver.wait(1);
    ASSERT_NE(form(WINDOW_MAGAZINE), nullptr);
    EXPECT_TRUE(reef::SettingsStore::instance().getBool(Player::kFirstPhotoKey, false));
    EXPECT_TRUE(EntityMgr::instance()->getPlayer()->GetSubMenuItemStatusByID(CameraForm::kPhotoHouse));

    tapNode(driver, "Button_photos");
    for (int frame = 0;
         frame < 600 &&
         countOf(hostCalls(), "flushCameraEnviroment " +
                                  static_cast<MagazineForm*>(form(WINDOW_MAGAZINE))->getCapturePath()) == 0;
         ++frame) {
      PictureWriter::instance().waitUntilIdle();
      driver.frames(1);
    }
  });
  EXPECT_EQ(exitCode, 0);

  const std::vector<fs::path> saved = pictures();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].filename(), "Lagoona_0001.png");
  reef::Image cover;
  ASSERT_TRUE(cover.initWithFile(saved[0].string()));
  EXPECT_EQ(cover.width(), 640);
  EXPECT_EQ(cover.height(), 960);
  if (const char* dir = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
    fs::copy_file(saved[0], fs::path(dir) / "magazine_cover.png", fs::copy_options::overwrite_existing);
  }
  reef::SettingsStore onDisk;
  onDisk.open((fs::path(dataDir()) / "settings.json").string());
  EXPECT_TRUE(onDisk.getBool("SubmenuItem175", false));
  EXPECT_TRUE(onDisk.getBool(Player::kFirstPhotoKey, false));
}

TEST_F(PhotoRoomTest, TheChosenBackdropIsStillThereAfterTheBoysRoom) {
  setScreen(640, 960);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterPhotoRoom(driver);
    auto* camera = static_cast<CameraForm*>(form(WINDOW_CAMERA));
    reef::ui::Widget* entry = reef::ui::seekWidgetByTag(camera->getSubMenuList(), 165);
    ASSERT_NE(entry, nullptr);
    driver.tapAt(middleOf(entry));
    driver.wait(0.5f);

    tapNode(driver, "Button_yifu");
    driver.wait(1);
    ASSERT_NE(form(WINDOW_DRESS_BOY), nullptr);
    tapNode(driver, "Button_tocamera");
    driver.wait(1);
    ASSERT_NE(form(WINDOW_CAMERA), nullptr);

    // The switch built a new background: it shows the choice in the studio and the viewfinder.
    auto* background = dynamic_cast<BgForm*>(form(WINDOW_BACKGROUND));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getBackgroundImage()->getRenderFile(), "res/camera/camera_bg02_2.png");
    EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace scenario
