// Shared set-up of the shell's unit tests: a headless GL context (scenes and
// grids make textures), the built asset tree as resource root, a temporary
// settings file, the recording audio backend, and the game's singletons
// dropped afterwards. Frames are stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/SaveManage.h"
#include "GUI/Form.h"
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

namespace shell_test {

// A form of any id, for the registry and the back key.
class StubForm : public Form {
 public:
  explicit StubForm(WINDOW_ID id) : Form(id) {}
  static StubForm* create(WINDOW_ID id, bool answersBackKey = false) {
    auto* form = new StubForm(id);
    form->init();
    form->setKeyboardEnabled(answersBackKey);
    form->autorelease();
    return form;
  }
};

class ShellTest : public reef::testing::GLTestFixture {
 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    reef::FileUtils& files = reef::FileUtils::instance();
    savedRoot_ = files.resourceRoot();
    savedSearchPaths_ = files.searchPaths();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    files.setResourceRoot(assets ? assets : "");
    files.setSearchPaths({});
    reef::SettingsStore::instance().open(temp.file("settings.json"));
    auto recording = std::make_unique<reef::RecordingAudioEngine>();
    audio = recording.get();
    reef::AudioEngine::install(std::move(recording));
    setScreen({640, 960});
    reef::clearErrorLines();
  }

  void TearDown() override {
    reef::Director::instance().reset();
    // The scene manager takes the others with it; a test may have made them without it.
    SceneManager::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    SupSDK::destroyInstance();
    JsonReader::instance()->purgeAll();
    reef::AudioEngine::install(nullptr);
    reef::FileUtils::instance().setResourceRoot(savedRoot_);
    reef::FileUtils::instance().setSearchPaths(savedSearchPaths_);
    setScreen({640, 960});
    GLTestFixture::TearDown();
  }

  static void setScreen(reef::Size pixels) {
    reef::Director::instance().setFrameSize(pixels);
    sup::SupLayout::SupLayoutInit();
    reef::Director::instance().setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H,
                                                       reef::ResolutionPolicy::ExactFit);
  }

  static void runFrames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) {
      reef::Director::instance().mainLoop(dt);
      reef::Director::instance().endFrame();
    }
  }

  // The files of the recorded calls of one operation ("playEffect", ...).
  std::vector<std::string> filesOf(const std::string& operation) const {
    std::vector<std::string> files;
    for (const reef::AudioCall& call : audio->calls()) {
      if (call.operation == operation) files.push_back(call.file);
    }
    return files;
  }

  reef::testing::TempFolder temp;
  reef::RecordingAudioEngine* audio = nullptr;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace shell_test
