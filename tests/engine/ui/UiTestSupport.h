// Shared set-up for the ui tests: the headless GL context (widgets load
// their pictures), a running scene, the fixture layouts on the search path
// (as the game finds "res"), a frame stepper and touch helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "engine/render/GLTestFixture.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace reef::testing {

inline std::string uiFixturesFolder() {
  return std::string(LAGOONA_SOURCE_DIR) + "/tests/engine/ui/fixtures";
}

class UiTest : public GLTestFixture {
 public:
  static constexpr const char* kSystemFontFolder = "/usr/share/fonts/opentype/comic-neue";

  // Runs whole frames of 1/60 s.
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      Director::instance().mainLoop(1.0f / 60);
      Director::instance().endFrame();
    }
  }

 protected:
  void SetUp() override {
    GLTestFixture::SetUp();
    savedRoot_ = files().resourceRoot();
    savedSearchPaths_ = files().searchPaths();
    files().setResourceRoot(uiFixturesFolder());
    // The fixtures name the system's Comic Neue (fonts-comic-neue) by its file name.
    files().setSearchPaths({"res", kSystemFontFolder});
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
    clearErrorLines();
  }

  void TearDown() override {
    Director::instance().getEventDispatcher().cancelAllTouches();
    Director::instance().reset();
    files().setResourceRoot(savedRoot_);
    files().setSearchPaths(savedSearchPaths_);
    clearErrorLines();
    GLTestFixture::TearDown();
  }

  static FileUtils& files() { return FileUtils::instance(); }
  Scene* scene() const { return scene_; }

  static bool touch(TouchPhase phase, Vec2 point, int id = 0) {
    return Director::instance().getEventDispatcher().dispatchTouch(phase, id, point);
  }
  static void tap(Vec2 point) {
    touch(TouchPhase::Began, point);
    touch(TouchPhase::Ended, point);
  }

  // Error lines logged since the test began that contain every fragment.
  static int errorsMentioning(std::initializer_list<const char*> fragments) {
    int count = 0;
    for (const std::string& line : errorLines()) {
      bool all = true;
      for (const char* fragment : fragments) all = all && line.find(fragment) != std::string::npos;
      count += all ? 1 : 0;
    }
    return count;
  }

 private:
  Scene* scene_ = nullptr;
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace reef::testing
