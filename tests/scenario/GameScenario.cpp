/*
 * Runs the real game inside the test process and supplies the steps that scenarios share. The
 * calls a test makes before play record choices or put files and links in a temporary folder; play
 * turns them into run options and search paths, starts the runner and hands its driver to the
 * test's steps. Lookups such as sceneId and form read the game's singletons, which play destroys
 * at its end, so they belong inside those steps.
 */
#include "scenario/GameScenario.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/HomeForm.h"
#include "GUI/UIManager.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "Platform/SupSDK.h"
#include "anim/Polygon.h"
#include "anim/SkeletonAnimation.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "platform/AppRunner.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "ui/ScrollView.h"

namespace scenario {

// Search paths are shared by the whole process and play replaces them, so TearDown puts this copy
// back. A fixture that overrides SetUp must call this one, or an empty list would be restored.
void GameScenario::SetUp() { savedSearchPaths_ = reef::FileUtils::instance().searchPaths(); }

void GameScenario::TearDown() { reef::FileUtils::instance().setSearchPaths(savedSearchPaths_); }

std::string GameScenario::writeOverlayFile(const std::string& relativePath, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(files_.path()) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the text is complete before play
  // starts.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return files_.path();
}

void GameScenario::useAssetsWithout(const std::string& relativePath) {
  namespace fs = std::filesystem;
  const char* assets = std::getenv("LAGOONA_ASSETS");
  ASSERT_NE(assets, nullptr) << "LAGOONA_ASSETS names the built asset tree";
  const fs::path copy = fs::path(files_.path()) / "assets";
  fs::path from = assets, to = copy;
  const fs::path skipped(relativePath);
  // For "res/Config/a.json" the first pass links everything at the root but res, the second makes
  // a real res folder and links all but Config, the third links all of Config but a.json. Only
  // folders on the way to the file are real; the rest stay links.
  for (auto part = skipped.begin(); part != skipped.end(); ++part) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
      if (entry.path().filename() != *part) fs::create_symlink(entry.path(), to / entry.path().filename());
    }
    from /= *part;
    to /= *part;
  }
  // After the loop this path is the left-out file itself, so a misspelt name fails the test.
  ASSERT_TRUE(fs::exists(from)) << relativePath << " is not in the asset tree";
  assetsDir_ = copy.string();
}

void GameScenario::useAssetsWith(const std::string& relativePath, const std::string& contents) {
  useAssetsWithout(relativePath);
  // A failed ASSERT returns only from the function it stands in, so the empty folder name is the
  // sign to stop.
  if (assetsDir_.empty()) return;
  // No link of this name exists in the copy, so a new file is made and the built tree is not
  // written through a link.
  std::ofstream(std::filesystem::path(assetsDir_) / relativePath, std::ios::binary | std::ios::trunc)
      << contents;
}

int GameScenario::play(const std::function<void(reef::AutomationDriver&)>& steps) {
  reef::RunOptions options;
  options.headless = !windowed_;
  options.width = windowed_ ? 640 : width_;
  options.height = windowed_ ? 960 : height_;
  options.dataDir = dataDir();
  options.seed = 1;
  options.assetsDir = assetsDir_;

  std::vector<std::string> searchPaths;
  for (const std::string& folder : overlays_) {
    searchPaths.push_back(folder);           // "res/home/start.json"
    searchPaths.push_back(folder + "/res");  // "home.csb"
  }
  reef::FileUtils::instance().setSearchPaths(searchPaths);
  // Cleared before the environment is prepared, so errors logged from there on count in
  // errorsMentioning.
  reef::clearErrorLines();
  reef::AppRunner::prepareEnvironment(options, "/proc/self/exe");
  reef::SettingsStore::instance().open(reef::SettingsStore::defaultPath());

  reef::AppRunner runner(options);
  DesktopHost::install(options)->setQuitHandler([&runner] { runner.requestQuit(); });
  GameApp app;
  const int exitCode = runner.run(app, [&](reef::AutomationDriver& driver) {
    driver.setFrameDrawing(everyFrame_ ? reef::FrameDrawing::EveryFrame : reef::FrameDrawing::OnRead);
    steps(driver);
    // Zero even when a check in the steps failed; that shows in the test's result, not in the exit
    // code.
    return 0;
  });
  // Destroyed while the runner and the app still exist, so a later play in this process does not
  // start with this game's scene or host calls.
  SceneManager::destroyInstance();
  SupSDK::destroyInstance();
  return exitCode;
}

ESceneID GameScenario::sceneId() { return SceneManager::instance()->getCurrentSceneId(); }

Form* GameScenario::form(WINDOW_ID id) { return UIManager::instance()->findForm(id); }

reef::RecordingAudioEngine& GameScenario::audio() {
  auto* recording = dynamic_cast<reef::RecordingAudioEngine*>(&reef::AudioEngine::instance());
  if (!recording) throw std::logic_error("headless runs record their audio");
  return *recording;
}

std::vector<std::string> GameScenario::hostCalls() {
  std::vector<std::string> calls;
  for (const HostCallLog::Call& call : SupSDK::instance()->getHostCalls().calls()) {
    std::string entry = call.name;
    for (const std::string& arg : call.args) entry += " " + arg;
    calls.push_back(entry);
  }
  return calls;
}

size_t GameScenario::countOf(const std::vector<std::string>& list, const std::string& entry) {
  return static_cast<size_t>(std::count(list.begin(), list.end(), entry));
}

reef::Vec2 GameScenario::windowPointOf(const reef::Node* node, reef::Vec2 nodePoint) {
  return reef::Director::instance().designToWindow(node->convertToWorldSpace(nodePoint));
}

void GameScenario::tapNode(reef::AutomationDriver& driver, const std::string& name) {
  EXPECT_TRUE(driver.tap(name)) << "no visible node named " << name;
}

void GameScenario::enterPhotoRoom(reef::AutomationDriver& driver) {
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

void GameScenario::tapStart(reef::AutomationDriver& driver) {
  auto* home = dynamic_cast<HomeForm*>(form(WINDOW_HOME));
  ASSERT_NE(home, nullptr) << "not on the title screen";
  const reef::Polygon* outline = home->getStartOutline();
  if (!home->getStartAnimation() || !outline) {
    ASSERT_NE(home->getFallbackStart(), nullptr) << "no way on from the title screen";
    tapNode(driver, HomeForm::kFallbackStartName);
    return;
  }
  reef::Vec2 centre;
  // The tap goes to the mean of the corners: (0,0), (10,0), (10,4), (0,4) give (5,2). The outline
  // needs at least one vertex.
  for (const reef::Vec2& vertex : outline->vertices) centre += vertex;
  driver.tapAt(
      windowPointOf(home->getStartAnimation(), centre / static_cast<float>(outline->vertices.size())));
}

void GameScenario::tapSubMenuEntry(reef::AutomationDriver& driver, GameForm* form, int entry) {
  reef::ui::ScrollView* list = form->getSubMenuList();
  ASSERT_NE(list, nullptr);
  reef::Node* node = list->getInnerContainer()->getChildByTag(entry);
  ASSERT_NE(node, nullptr) << "entry " << entry << " is not in the sub-menu";
  driver.wait(0.6f);  // the list's own scroll to the top is over
  const float innerHeight = list->getInnerContainerSize().height;
  const float viewHeight = list->getContentSize().height;
  // A list that fits its view needs no scrolling, and the test also keeps the divisor above zero.
  // With inner height 1000, view 400 and the entry at y 300, fromTop is 700 and the share (700 -
  // 200) / 600, about 0.83. Entries near either end clamp to 0 or 1.
  if (innerHeight > viewHeight) {
    const float fromTop = innerHeight - node->getPositionY();
    const float share = std::clamp((fromTop - viewHeight * 0.5f) / (innerHeight - viewHeight), 0.0f, 1.0f);
    list->jumpToPercentVertical(share * 100);
  }
  const reef::Size size = node->getContentSize();
  // The point is worked out after the jump, since scrolling moves the entry in the window.
  driver.tapAt(windowPointOf(node, {size.width * 0.5f, size.height * 0.5f}));
  driver.frames(2);
}

size_t GameScenario::errorsMentioning(const std::string& text) {
  const auto& lines = reef::errorLines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  }));
}

}  // namespace scenario
