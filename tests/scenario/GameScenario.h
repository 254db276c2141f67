// Scenario tests drive the real game in this process: the platform runner
// runs GameApp headless on the built asset tree ($LAGOONA_ASSETS), with a
// fresh data folder, and a test's steps play it through the automation
// driver, frame by frame, as a script would. Frames draw their pixels only
// when the screen is read (FrameDrawing::OnRead): a screenshot draws the
// current state; tests that need every frame on the screen say so.
//
//   TEST_F(GameScenario, LogoLeadsHome) {
//     play([&](reef::AutomationDriver& driver) {
//       driver.wait(3);
//       EXPECT_EQ(sceneId(), SCENE_HOME);
//     });
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GUI/WindowId.h"
#include "SceneManager.h"
#include "automation/AutomationDriver.h"
#include "base/Math.h"
#include "engine/base/TempFolder.h"

class Form;
class GameForm;

namespace reef {
class Node;
class RecordingAudioEngine;
}  // namespace reef

namespace scenario {

class GameScenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Launches the game and runs `steps` on it; the game ends (as at process
  // end) when they return. Returns the runner's exit code.
  int play(const std::function<void(reef::AutomationDriver&)>& steps);

  // Before play: the screen size, and folders searched before the asset
  // tree (each holding res/...), for broken or replaced files.
  void setScreen(int width, int height) { width_ = width, height_ = height; }
  // A real desktop window fitted to the display, as a player's launch makes
  // (needs an X display; the audio is the real backend, not a recording).
  void useWindow() { windowed_ = true; }
  // Every frame drawn to the screen, as on a player's (for what reads the
  // screen itself, such as the desktop share, and for what every drawn
  // frame costs, such as its allocations).
  void drawEveryFrame() { everyFrame_ = true; }
  void overlay(const std::string& folder) { overlays_.push_back(folder); }
  const std::string& dataDir() const { return dataDir_.empty() ? data_.path() : dataDir_; }
  // Plays on that data folder instead of a fresh one (a game resumed after a kill).
  void useDataDir(const std::string& folder) { dataDir_ = folder; }
  // Writes `text` as <temp>/<relativePath> and returns the folder to overlay.
  std::string writeOverlayFile(const std::string& relativePath, const std::string& text);
  // Plays on the asset tree at that folder, as given (it may be relative).
  void useAssetsAt(const std::string& folder) { assetsDir_ = folder; }
  // Plays on a copy of the asset tree (links) that lacks one file ("res/Config/...").
  void useAssetsWithout(const std::string& relativePath);
  // The same with that file replaced by `contents`.
  void useAssetsWith(const std::string& relativePath, const std::string& contents);

  // While playing.
  static ESceneID sceneId();
  static Form* form(WINDOW_ID id);
  static reef::RecordingAudioEngine& audio();
  // The host calls made so far, as "name" or "name arg".
  static std::vector<std::string> hostCalls();
  static size_t countOf(const std::vector<std::string>& list, const std::string& entry);
  // The window pixel of a point in a node's space.
  static reef::Vec2 windowPointOf(const reef::Node* node, reef::Vec2 nodePoint);
  // Taps the centre of the visible node of that name (fails the test when there is none).
  static void tapNode(reef::AutomationDriver& driver, const std::string& name);
  // Taps the middle of the title screen's start button, or the plain button
  // that stands in for it when the animated one could not be made.
  static void tapStart(reef::AutomationDriver& driver);
  // Brings a room form's sub-menu entry to the middle of the list, as a finger
  // would, and taps it.
  static void tapSubMenuEntry(reef::AutomationDriver& driver, GameForm* form, int entry);
  // From the title screen straight into the photo room with the first
  // customer, as an open door of the hub leads there.
  static void enterPhotoRoom(reef::AutomationDriver& driver);

  // Error lines logged since the launch that contain `text`.
  static size_t errorsMentioning(const std::string& text);

 private:
  reef::testing::TempFolder data_;
  reef::testing::TempFolder files_;
  std::vector<std::string> overlays_;
  std::string assetsDir_;
  std::string dataDir_;
  std::vector<std::string> savedSearchPaths_;
  int width_ = 320, height_ = 480;
  bool windowed_ = false;
  bool everyFrame_ = false;
};

}  // namespace scenario
