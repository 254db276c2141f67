// The photo room played through: into the room, a backdrop chosen, the
// viewfinder zoomed, the shutter, the cover saved to the pictures folder,
// the gallery told and the second house given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/MagazineForm.h"
#include "GUI/PictureWriter.h"
#include "anim/SkeletonAnimation.h"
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
    tapSubMenuEntry(driver, camera, 165);
    if (HasFatalFailure()) return;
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
    tapSubMenuEntry(driver, camera, 165);
    if (HasFatalFailure()) return;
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

TEST_F(PhotoRoomTest, TheGiftBoxOnTheStudioFloorOpensItsVideo) {
  setScreen(640, 960);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterPhotoRoom(driver);
    // A video is always ready on the desktop: the box comes at the next check and fades in.
    driver.wait(MenuControl::kBoxCheckInterval + 1);
    MenuControl* menu = static_cast<CameraForm*>(form(WINDOW_CAMERA))->getMenuControl();
    reef::SkeletonAnimation* gift = menu->getGiftBox();
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(gift->getTag(), MenuControl::kGiftBoxTag);
    ASSERT_FALSE(reef::ui::seekNodeByName(menu, "Panel_menu")->isVisible())
        << "the photo room hides the menu";
    const reef::Rect bounds = gift->getSkeletonBounds();
    driver.tapAt(windowPointOf(gift, {bounds.midX(), bounds.midY()}));
    driver.wait(0.5f);
    EXPECT_NE(form(WINDOW_VIDEO), nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The studio and the viewfinder at the phone's and the tablet's shape: no
// control lies on the backdrop board or on a corner bracket of the viewfinder.
class PhotoRoomLayoutTest : public PhotoRoomTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& other) const {
      return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
  };

  // A node's content rectangle in window pixels.
  static Box boxOf(const reef::Node* node) {
    const reef::Size size = node->getContentSize();
    return spanning(windowPointOf(node, {0, 0}), windowPointOf(node, {size.width, size.height}));
  }
  // A rectangle of a 640 x 960 picture as its SVG source draws it (y down), in window pixels.
  static Box pictureBox(const reef::Node* picture, float left, float top, float right, float bottom) {
    const float height = picture->getContentSize().height;
    return spanning(windowPointOf(picture, {left, height - bottom}),
                    windowPointOf(picture, {right, height - top}));
  }
  static Box spanning(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  static void expectClear(reef::Node* root, std::initializer_list<const char*> controls,
                          const std::vector<Box>& frames, const char* what) {
    for (const char* name : controls) {
      reef::Node* control = reef::ui::seekNodeByName(root, name);
      ASSERT_NE(control, nullptr) << name;
      ASSERT_TRUE(control->isVisible()) << name;
      for (const Box& frame : frames)
        EXPECT_FALSE(boxOf(control).overlaps(frame)) << name << " lies on " << what;
    }
  }
};

TEST_P(PhotoRoomLayoutTest, NoControlLiesOnTheBoardOrOnAViewfinderCorner) {
  setScreen(GetParam().first, GetParam().second);
  const int exitCode = play([&](AutomationDriver& driver) {
    enterPhotoRoom(driver);
    driver.wait(1);
    auto* camera = static_cast<CameraForm*>(form(WINDOW_CAMERA));
    auto* background = dynamic_cast<BgForm*>(form(WINDOW_BACKGROUND));
    ASSERT_NE(background, nullptr);
    // The board of the studio pictures (camera_bg0N_2.svg) with its rail, outlines included.
    const Box board = pictureBox(background->getBackgroundImage(), 144, 116, 488, 771);
    expectClear(camera,
                {"Button_house", "Button_bei", "Button_te", "Button_renguan", "Button_yifu", "Button_danfan",
                 "Panel_submenu_bg", "Image_gold_bg"},
                {board}, "the backdrop board");
    // The gift box (a video is always ready on the desktop) stands on the floor, clear of
    // the board, the film strip and the camera.
    driver.wait(MenuControl::kBoxCheckInterval + 1);
    const reef::SkeletonAnimation* gift = camera->getMenuControl()->getGiftBox();
    ASSERT_NE(gift, nullptr);
    const reef::Rect bounds = gift->getSkeletonBounds();
    const Box giftBox =
        spanning(windowPointOf(gift, bounds.origin), windowPointOf(gift, {bounds.maxX(), bounds.maxY()}));
    for (const char* name : {"Panel_submenu_bg", "Button_danfan"})
      EXPECT_FALSE(giftBox.overlaps(boxOf(reef::ui::seekNodeByName(camera, name))))
          << "the gift box lies on " << name;
    EXPECT_FALSE(giftBox.overlaps(board)) << "the gift box lies on the backdrop board";

    tapNode(driver, "Button_danfan");
    driver.wait(0.5f);
    ASSERT_FALSE(camera->getMenuControl()->isVisible()) << "the gold counter is away from the viewfinder";
    // The corner brackets of camera_shiye.svg, each an L of two arms.
    reef::Node* frame = reef::ui::seekNodeByName(camera, "Image_shiye");
    ASSERT_NE(frame, nullptr);
    std::vector<Box> arms;
    for (const float x : {50.0f, 590.0f}) {
      for (const float y : {50.0f, 910.0f}) {
        const float inX = x < 320 ? 1 : -1, inY = y < 480 ? 1 : -1;
        const float armX = x + inX * 108, armY = y + inY * 108;
        arms.push_back(pictureBox(frame, std::min(x - 8, x + 8), std::min(y, armY), std::max(x - 8, x + 8),
                                  std::max(y, armY)));
        arms.push_back(pictureBox(frame, std::min(x, armX), std::min(y - 8, y + 8), std::max(x, armX),
                                  std::max(y - 8, y + 8)));
      }
    }
    expectClear(camera, {"Button_return", "Button_paizhao", "Image_jiaoju", "Image_zhunxin"}, arms,
                "a corner of the viewfinder");

    tapNode(driver, "Button_return");
    driver.wait(0.5f);
    EXPECT_TRUE(camera->getMenuControl()->isVisible()) << "the gold counter is back in the studio";
  });
  EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, PhotoRoomLayoutTest,
                         ::testing::Values(std::make_pair(640, 960), std::make_pair(1536, 2048)));

}  // namespace
}  // namespace scenario
