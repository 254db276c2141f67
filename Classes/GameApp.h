// The application object: chooses the design resolution at launch and hands
// control to the scene manager.
#pragma once

#include "platform/Application.h"

class GameApp : public reef::Application {
 public:
  // The game's rounded font, for texts and button titles that name none.
  static constexpr const char* kDefaultFont = "res/fonts/ComicNeue-Bold.otf";

  void initGLContextAttrs(reef::GLContextAttributes& attributes) override;
  // The emblem as the window's icon; deep sea around a letterboxed game.
  void initWindowLook(reef::WindowLook& look) override;
  bool applicationDidFinishLaunching() override;
  // Only the frame loop stops and starts again; the game's state stays.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 protected:
  // The view, the font, the host's message boxes and the automation dump:
  // everything launch does before the first scene.
  void prepareLaunch();

 private:
  // The scene id and layout scales in the automation driver's dump.
  static void reportToAutomation();
};
