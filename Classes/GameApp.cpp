#include "GameApp.h"

#include "SceneManager.h"
#include "Support/SupLayout.h"
#include "platform/GLContext.h"
#include "scene/Director.h"

void GameApp::initGLContextAttrs(reef::GLContextAttributes& attributes) {
  attributes.redBits = 8;
  attributes.greenBits = 8;
  attributes.blueBits = 8;
  attributes.alphaBits = 8;
  attributes.depthBits = 24;
  attributes.stencilBits = 8;
  attributes.multisamples = 0;
}

bool GameApp::applicationDidFinishLaunching() {
  // The platform runner creates the view (the "Lagoona" window or the
  // headless surface) before launch, as the Android host does.
  reef::Director& director = reef::Director::instance();
  SupLayout::SupLayoutInit();
  director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
  director.setAnimationInterval(1.0f / 60);
  SceneManager::instance()->onGameInit();
  return true;
}

void GameApp::applicationDidEnterBackground() { reef::Director::instance().stopAnimation(); }

void GameApp::applicationWillEnterForeground() { reef::Director::instance().startAnimation(); }
