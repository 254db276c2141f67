// The room scene: what it builds per room, the ripple, switching rooms in
// place and restarting a room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/LiZiForm.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "Support/Notifications.h"
#include "Support/SupLayout.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "game/rooms/RoomTestSupport.h"
#include "render/NodeGrid.h"
#include "ui/Helper.h"

namespace room_testing {
namespace {

// Enters rooms through the scene manager, as the game does, and then inspects the tree of the
// scene that comes out.
class RoomSceneTest : public RoomTest {
 protected:
  void TearDown() override {
    // The scenes are ended before the base class's tear-down, and only when there is audio.
    if (audio) endScenes();
    RoomTest::TearDown();
  }

  GameScene* enter(EGameRoom room) {
    // Must come before the scene change, because the scene reads the current room while it builds.
    // One frame runs afterwards, so a test starts at frame 1 and null means that the scene is not
    // a room.
    player->currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    auto* built = dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
    runFrames(1);
    return built;
  }

  // Every node of the scene's tree that passes the test.
  static int countNodes(reef::Node* root, const std::function<bool(reef::Node*)>& test) {
    // Counts the root itself as well and then goes down through all the children, so a tree of one
    // matching node gives 1.
    int count = test(root) ? 1 : 0;
    for (reef::Node* child : root->getChildren()) count += countNodes(child, test);
    return count;
  }
};

TEST_F(RoomSceneTest, TheSpaRoomGreetsRipplesForHalfASecondAndShowsItsPanel) {
  GameScene* room = enter(ROOM_SPA);
  ASSERT_NE(room, nullptr);
  // The greeting has to be the very first sound of the room, not just one among others.
  EXPECT_EQ(playedEffects().front(), soundFile(SoundMapping::SOUND_HI));

  // The heroine stands at (330, 200) of the design at scale 1.1, over the background.
  PersonLayer* heroine = room->getPersonLayer();
  ASSERT_NE(heroine, nullptr);
  EXPECT_EQ(heroine->getParent(), room->getGridNode());
  EXPECT_EQ(heroine->getLocalZOrder(), GameScene::kPersonOrder);
  for (const char* panel : {"Panel_person", "Panel_2"}) {
    reef::Node* node = reef::ui::seekNodeByName(heroine->getnode(), panel);
    ASSERT_NE(node, nullptr) << panel;
    // Design coordinates are multiplied by the support scales, so the check holds on screens of
    // other sizes; the node's own scale stays 1.1.
    EXPECT_EQ(node->getPosition(), Vec2(330 * SUP_SCALE_X, 200 * SUP_SCALE_Y)) << panel;
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f) << panel;
  }
  reef::NodeGrid* grid = room->getGridNode();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getParent(), room);
  ASSERT_NE(grid->getRipple(), nullptr);
  EXPECT_EQ(grid->getRipple()->getDuration(), GameScene::kRippleDuration);
  EXPECT_EQ(grid->getRipple()->getRadius(), 800);

  // Cut off after 0.5 s of its 1 s.
  runFrames(28);
  // One frame from entering plus 28 here make 29, and the ripple still runs. Two more make 31 and
  // it is gone, so the cut falls between them.
  EXPECT_NE(grid->getGrid(), nullptr);
  runFrames(2);
  EXPECT_EQ(grid->getGrid(), nullptr);
  // Both the grid and its ripple action must go; a ripple left behind would go on working on the
  // room.
  EXPECT_EQ(grid->getRipple(), nullptr);

  BgForm* background = room->getBgForm();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getParent(), grid);
  EXPECT_EQ(background->getLocalZOrder(), GameScene::kBackgroundOrder);
  EXPECT_EQ(background->getRoomPanel()->getName(), "Panel_Spa");
  EXPECT_TRUE(background->getRoomPanel()->isVisible());
  EXPECT_EQ(background->getBackgroundImage()->getRenderFile(), "res/spa/spa_bg.png");
  EXPECT_EQ(
      countNodes(background, [](reef::Node* n) { return std::string(n->typeName()) == "ParticleSystem"; }), 1)
      << "bubbles";
  EXPECT_EQ(
      countNodes(background, [](reef::Node* n) { return std::string(n->typeName()) == "SkeletonAnimation"; }),
      1)
      << "the light beam";
  EXPECT_FALSE(background->isKeyboardEnabled());
}

TEST_F(RoomSceneTest, EveryRoomShowsItsOwnBackgroundPanel) {
  struct Case {
    EGameRoom room;
    const char* panel;
    const char* image;
    int beams;
  };
  const Case cases[] = {{ROOM_SPA, "Panel_Spa", "res/spa/spa_bg.png", 1},
                        {ROOM_MAKEUP, "Panel_Makeup", "res/makeup/makeup_bg.png", 1},
                        {ROOM_DRESS, "Panel_Dress", "res/dress/dress_bg.png", 0},
                        {ROOM_PHOTO, "Panel_Camera", "res/camera/camera_bg01_2.png", 0},
                        {ROOM_DRESS_BOY, "Panel_Spa", "res/spa/spa_bg.png", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Builds the background straight from the factory, without a room scene, so the loop can go
    // through the rooms without changing scenes.
    Form* form = UIFactory::instance()->showBackgroundForm(c.room);
    auto* background = dynamic_cast<BgForm*>(form);
    ASSERT_NE(background, nullptr);
    scene->addChild(background);
    EXPECT_EQ(background->getRoomPanel()->getName(), c.panel);
    EXPECT_EQ(background->getBackgroundImage()->getRenderFile(), c.image);
    // The other rooms' panels are gone, and their pictures with them.
    int left = 0;
    for (const char* panel : {"Panel_Spa", "Panel_Makeup", "Panel_Dress", "Panel_Camera"}) {
      // Adds up which of the four room panels are still in the layout. One must be left, and its
      // name was checked above.
      left += reef::ui::seekNodeByName(background->getLayoutRoot(), panel) ? 1 : 0;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(reef::ui::seekNodeByName(background->getLayoutRoot(), "Panel_Paizhao") != nullptr,
              c.room == ROOM_PHOTO);
    EXPECT_EQ(countNodes(background,
                         [](reef::Node* n) { return std::string(n->typeName()) == "SkeletonAnimation"; }),
              c.beams);
    // Takes this background out before the next case builds its own.
    background->removeFromParent(true);
    runFrames(1);
  }
}

TEST_F(RoomSceneTest, ThePhotoBackdropSwapsWithTheRoomPanel) {
  auto* background = dynamic_cast<BgForm*>(UIFactory::instance()->showBackgroundForm(ROOM_PHOTO));
  ASSERT_NE(background, nullptr);
  scene->addChild(background);
  ASSERT_NE(background->getBackdropPanel(), nullptr);
  EXPECT_FALSE(background->getBackdropPanel()->isVisible());
  // False hides the room panel and shows the backdrop in its place, so one of the two is in view.
  background->ChangeCameraBg(false);
  EXPECT_FALSE(background->getRoomPanel()->isVisible());
  EXPECT_TRUE(background->getBackdropPanel()->isVisible());
  // The first picture goes to the room panel and the second to the backdrop, and both are set
  // although only the backdrop is visible now.
  background->RefreshBackground("res/camera/camera_bg02_2.png", "res/camera/camera_bg02_1.png");
  EXPECT_EQ(background->getBackgroundImage()->getRenderFile(), "res/camera/camera_bg02_2.png");
  EXPECT_EQ(background->getBackdropImage()->getRenderFile(), "res/camera/camera_bg02_1.png");
  background->ChangeBgScale(1.5f);
  EXPECT_FLOAT_EQ(background->getBackdropImage()->getScaleX(), 1.5f);
}

TEST_F(RoomSceneTest, ARoomWithoutItsFormStillHasAWayHome) {
  // A broken room layout found ahead of the real one: the form cannot build.
  const std::filesystem::path broken = std::filesystem::path(::testing::TempDir()) / "broken-room";
  std::filesystem::create_directories(broken);
  std::ofstream(broken / "makeup.csb") << "{ not a layout";
  std::vector<std::string> paths = reef::FileUtils::instance().searchPaths();
  // Put in front because the paths are searched in order: the broken makeup.csb hides the real
  // one, while other files are still found further on.
  paths.insert(paths.begin(), broken.string());
  reef::FileUtils::instance().setSearchPaths(paths);
  // Starts from an empty log, so the single line counted below belongs to this room.
  reef::clearErrorLines();

  GameScene* room = enter(ROOM_MAKEUP);
  ASSERT_NE(room, nullptr);
  // The room scene is built even though its form is not, so code that uses the game form must be
  // ready for null.
  EXPECT_EQ(room->getGameForm(), nullptr);
  const auto& lines = reef::errorLines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.find("makeup.csb") != std::string::npos; }),
      1);
  MenuControl* menu = room->getMenuControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(reef::ui::seekNodeByName(menu, "Button_open"), nullptr);
  // The page button to the right is hidden while the menu itself stays, so the child can still
  // open it.
  EXPECT_FALSE(reef::ui::seekNodeByName(menu, "Button_right")->isVisible());
  EXPECT_NE(room->getBgForm(), nullptr);
}

TEST_F(RoomSceneTest, RestartingTheRoomLeavesOneRoomInTheScene) {
  GameScene* room = enter(ROOM_SPA);
  ASSERT_NE(room, nullptr);
  // Waits until the ripple has been cut, so that the node count is taken from a settled room.
  runFrames(40);
  const auto grids = [&] {
    return countNodes(room, [](reef::Node* n) { return dynamic_cast<reef::NodeGrid*>(n) != nullptr; });
  };
  const auto backgrounds = [&] {
    return countNodes(room, [](reef::Node* n) { return dynamic_cast<BgForm*>(n) != nullptr; });
  };
  EXPECT_EQ(grids(), 1);
  // Counts the whole tree in the same settled state as after the last restart. A single node left
  // over per restart would make the later count 3 higher.
  const int nodesBefore = countNodes(room, [](reef::Node*) { return true; });
  for (int restart = 0; restart < 3; ++restart) {
    room->resetGame();
    runFrames(40);
  }
  EXPECT_EQ(grids(), 1);
  EXPECT_EQ(backgrounds(), 1);
  EXPECT_EQ(room->getBgForm()->getParent(), room->getGridNode());
  EXPECT_EQ(countNodes(room, [](reef::Node*) { return true; }), nodesBefore);
  // The manager must find the new background under the window id, not one that a restart has
  // replaced.
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_BACKGROUND), room->getBgForm());
  EXPECT_EQ(room->getGridNode()->getGrid(), nullptr) << "each restart's ripple is cut too";
}

TEST_F(RoomSceneTest, TheBoysRoomHidesThePhotoPropsAndThePhotoRoomShowsThemAgain) {
  GameScene* room = enter(ROOM_DRESS);
  ASSERT_NE(room, nullptr);
  room->ExChangeAndBgAndGameForm(ROOM_DRESS_BOY);
  LiZiForm* props = room->getLiZiForm();
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->getParent(), room);
  EXPECT_EQ(props->getTag(), GameScene::kLiZiFormTag);
  EXPECT_EQ(player->currentRoom, ROOM_DRESS_BOY);
  EXPECT_EQ(room->getBgForm()->getRoomPanel()->getName(), "Panel_Spa");

  // The photo room's effects put their props on the layer and on the
  // heroine's layout; the boy's room hides them.
  ASSERT_NE(room->getPersonLayer(), nullptr);
  // Kept across the two switches that follow, so the test relies on the heroine's layout outliving
  // a change of room.
  reef::Node* heroineRoot = room->getPersonLayer()->getnode();
  for (int tag = 201; tag <= 204; ++tag) {
    for (reef::Node* holder : {static_cast<reef::Node*>(props->getbgnode()), heroineRoot}) {
      // Each holder gets a node of its own, since a node can have only one parent.
      reef::Node* prop = reef::Node::create();
      prop->setTag(tag);
      holder->addChild(prop);
    }
  }
  // Switches to the boy's room once more, now that there are props to hide; the first switch came
  // before they were added.
  room->ExChangeAndBgAndGameForm(ROOM_DRESS_BOY);
  for (int tag = 201; tag <= 204; ++tag) {
    EXPECT_FALSE(props->getChildByTag(tag)->isVisible()) << tag;
    EXPECT_FALSE(heroineRoot->getChildByTag(tag)->isVisible()) << tag;
  }
  ASSERT_NE(room->getPersonLayer(), nullptr);
  EXPECT_FALSE(room->getPersonLayer()->isVisible());

  room->ExChangeAndBgAndGameForm(ROOM_PHOTO);
  for (int tag = 201; tag <= 204; ++tag) {
    EXPECT_TRUE(props->getChildByTag(tag)->isVisible()) << tag;
    EXPECT_TRUE(heroineRoot->getChildByTag(tag)->isVisible()) << tag;
  }
  EXPECT_TRUE(room->getPersonLayer()->isVisible());
  EXPECT_EQ(room->getBgForm()->getRoomPanel()->getName(), "Panel_Camera");
  // Both walk to their photo places in 0.3 s; she bobs up and down from there.
  runSeconds(0.4f);
  reef::Node* her = reef::ui::seekNodeByName(room->getPersonLayer()->getnode(), "Panel_person");
  // Only her x is compared, as her y keeps moving while she bobs. He stands still, so his whole
  // position can be checked.
  EXPECT_FLOAT_EQ(her->getPositionX(), 200 * SUP_SCALE_X);
  EXPECT_FLOAT_EQ(her->getScaleX(), 0.25f);
  ASSERT_NE(room->getPersonBoyLayer(), nullptr);
  EXPECT_TRUE(room->getPersonBoyLayer()->isVisible());
  reef::Node* him = reef::ui::seekNodeByName(room->getPersonBoyLayer()->getboynode(), "Panel_person");
  EXPECT_EQ(him->getPosition(), Vec2(370 * SUP_SCALE_X, 670 * SUP_SCALE_Y));
  EXPECT_FLOAT_EQ(him->getScaleX(), 0.25f);
  EXPECT_FALSE(player->boyHidden);
  // Three switches later there is still one props layer: it is kept and not built again for each
  // room.
  EXPECT_EQ(countNodes(room, [](reef::Node* n) { return dynamic_cast<LiZiForm*>(n) != nullptr; }), 1);
}

TEST_F(RoomSceneTest, SwitchingReplacesTheBackgroundAndTheSoundGreetsTheRoom) {
  GameScene* room = enter(ROOM_MAKEUP);
  ASSERT_NE(room, nullptr);
  BgForm* before = room->getBgForm();
  ASSERT_NE(before, nullptr);
  // Kept alive, so that the new form cannot be allocated at the old one's address.
  before->retain();
  // Drops the sounds of entering, so the list compared below holds only what the switch itself
  // plays.
  audio->clearCalls();
  room->ExChangeAndBgAndGameForm(ROOM_DRESS);
  EXPECT_NE(room->getBgForm(), before);
  // Checked without running a frame: the old background leaves the tree during the switch itself.
  EXPECT_EQ(before->getParent(), nullptr);
  // Gives back the reference taken above; the old form may be destroyed here and must not be
  // touched afterwards.
  before->release();
  EXPECT_EQ(room->getBgForm()->getRoomPanel()->getName(), "Panel_Dress");
  EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_TODRESSROOM)});
  EXPECT_EQ(countNodes(room, [](reef::Node* n) { return dynamic_cast<BgForm*>(n) != nullptr; }), 1);
}

TEST_F(RoomSceneTest, ASwitchDestroysTheOldPlayFormAndBuildsAFreshOne) {
  GameScene* room = enter(ROOM_PHOTO);
  ASSERT_NE(room, nullptr);
  GameForm* camera = room->getGameForm();
  if (!camera) GTEST_SKIP() << "this build has no photo room form";
  EXPECT_EQ(camera->getTag(), roomEntry(ROOM_PHOTO)->formTag);
  EXPECT_EQ(camera->getParent(), room->getGridNode());
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_CAMERA), camera);
  // Taken while one photo form is alive. After leaving and coming back, one form is alive again
  // and the number must be the same.
  const size_t observers = notify::observerCount(notify::kRoomResult);

  room->ExChangeAndBgAndGameForm(ROOM_MAKEUP);
  // The window id is given up during the switch, without waiting for the next frame.
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_CAMERA), nullptr);
  // Back in the same frame: the old form's window id is free already.
  room->ExChangeAndBgAndGameForm(ROOM_PHOTO);
  GameForm* fresh = room->getGameForm();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_CAMERA), fresh);
  // Lets a frame pass, so that objects still held by its autorelease pool are gone before nodes
  // and observers are counted.
  runFrames(1);
  EXPECT_EQ(countNodes(room, [](reef::Node* n) { return n->getTag() == roomEntry(ROOM_PHOTO)->formTag; }), 1);
  EXPECT_EQ(notify::observerCount(notify::kRoomResult), observers) << "the old form's observers went with it";
}

}  // namespace
}  // namespace room_testing
