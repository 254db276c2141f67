// The application object: chooses the design resolution at launch and hands
// control to the scene manager.
#pragma once

#include "platform/Application.h"

class GameApp : public reef::Application {
 public:
  void initGLContextAttrs(reef::GLContextAttributes& attributes) override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  // The scene id and layout scales in the automation driver's dump.
  static void reportToAutomation();
};
