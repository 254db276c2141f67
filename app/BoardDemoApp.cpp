#include "BoardDemoApp.h"

#include "BoardDemoScene.h"
#include "base/FileUtils.h"
#include "scene/Director.h"

bool BoardDemoApp::applicationDidFinishLaunching() {
  reef::Director& director = reef::Director::instance();
  // The demo is laid out for the authored 640 x 960 screen.
  director.setDesignResolutionSize(640, 960, reef::ResolutionPolicy::ExactFit);
  director.setAnimationInterval(1.0f / 60);
  reef::FileUtils::instance().addSearchPath("res");
  runBoardDemo();
  return director.getRunningScene() != nullptr;
}
