// Shared set-up of the game tests that draw: the headless GL context, a
// resource root (the built asset tree named by LAGOONA_ASSETS) with the search
// paths a test group wants, a temporary settings file, the recording audio
// backend and the 640 x 960 screen; afterwards the director is reset, every
// game singleton dropped and the file search restored. Frames are stepped by
// hand through the director.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/SaveManage.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/Monster/MonsterFactory.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"
#include "engine/base/TempFolder.h"
#include "engine/render/GLTestFixture.h"
#include "scene/Director.h"

namespace game_testing {

class GameGLTest : public reef::testing::GLTestFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // `searchPaths` are searched under the asset tree (or absolute); without
  // LAGOONA_ASSETS a test that `needsAssets` is skipped, another runs with an
  // empty resource root.
  explicit GameGLTest(std::vector<std::string> searchPaths = {"res"}, bool needsAssets = true)
      : searchPaths_(std::move(searchPaths)), needsAssets_(needsAssets) {}

  // A derived SetUp calls this first and returns when IsSkipped().
  void SetUp() override {
    GLTestFixture::SetUp();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    if (!assets && needsAssets_) GTEST_SKIP() << "LAGOONA_ASSETS names the built asset tree";
    reef::FileUtils& files = reef::FileUtils::instance();
    savedRoot_ = files.resourceRoot();
    savedSearchPaths_ = files.searchPaths();
    files.setResourceRoot(assets ? assets : "");
    files.setSearchPaths(searchPaths_);
    JsonReader::instance()->purgeAll();
    reef::SettingsStore::instance().open(temp.file("settings.json"));
    auto recording = std::make_unique<reef::RecordingAudioEngine>();
    audio = recording.get();
    reef::AudioEngine::install(std::move(recording));
    setScreen({640, 960});
    reef::clearErrorLines();
  }

  void TearDown() override {
    if (audio) {
      endScenes();
      // The scene manager takes the others with it; a test may have made them without it.
      ItemFactory::destroyInstance();
      MonsterFactory::destroyInstance();
      SoundManage::destroyInstance();
      EntityMgr::destroyInstance();
      SaveManage::destroyInstance();
      ConfigDataCenter::destroyInstance();
      SupSDK::destroyInstance();
      JsonReader::instance()->purgeAll();
      reef::AudioEngine::install(nullptr);
      reef::FileUtils::instance().setResourceRoot(savedRoot_);
      reef::FileUtils::instance().setSearchPaths(savedSearchPaths_);
      setScreen({640, 960});
    }
    GLTestFixture::TearDown();
  }

  // Ends the running scene and the scene manager, before what they use goes.
  static void endScenes() {
    reef::Director::instance().reset();
    reef::AutoreleasePool::instance().drain();
    SceneManager::destroyInstance();
  }

  static void setScreen(reef::Size pixels) {
    reef::Director::instance().setFrameSize(pixels);
    sup::SupLayout::SupLayoutInit();
    reef::Director::instance().setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H,
                                                       reef::ResolutionPolicy::ExactFit);
  }

  static void runFrames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
      reef::Director::instance().mainLoop(dt);
      reef::Director::instance().endFrame();
    }
  }
  static void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  reef::testing::TempFolder temp;
  // Set once the set-up ran (null in a skipped test).
  reef::RecordingAudioEngine* audio = nullptr;

 private:
  std::vector<std::string> searchPaths_;
  bool needsAssets_;
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace game_testing
