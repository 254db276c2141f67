/*
 * Sets up the engine for the game and then lets the scene manager start it. The runner's callbacks
 * supply the surface format and window look; launch runs prepareLaunch first and onGameInit
 * second, so layout scales, design size and default font are in place before a scene is built.
 */
#include "GameApp.h"

#include <cstdio>
#include <string>

#include "GUI/MessageBox.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Support/SupLayout.h"
#include "automation/AutomationDriver.h"
#include "platform/GLContext.h"
#include "scene/Director.h"
#include "ui/Text.h"

void GameApp::initGLContextAttrs(reef::GLContextAttributes& attributes) {
  attributes.redBits = 8;
  attributes.greenBits = 8;
  attributes.blueBits = 8;
  attributes.alphaBits = 8;
  attributes.depthBits = 24;
  attributes.stencilBits = 8;
  attributes.multisamples = 0;
}

void GameApp::initWindowLook(reef::WindowLook& look) {
  look.iconFile = "res/logo/logo_emblem.png";
  // The bar colour is given as fractions of 255, so 46 becomes about 0.18.
  look.barRed = 46 / 255.0f;
  look.barGreen = 138 / 255.0f;
  look.barBlue = 158 / 255.0f;
}

bool GameApp::applicationDidFinishLaunching() {
  prepareLaunch();
  SceneManager::instance()->onGameInit();
  return true;
}

void GameApp::prepareLaunch() {
  // The platform runner creates the view (the "Lagoona" window or the
  // headless surface) before launch, as the Android host does.
  reef::Director& director = reef::Director::instance();
  sup::SupLayout::SupLayoutInit();
  director.setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H, reef::ResolutionPolicy::ExactFit);
  // The interval is in seconds: one sixtieth, for 60 frames a second.
  director.setAnimationInterval(1.0f / 60);
  reef::ui::Text::setDefaultFontName(kDefaultFont);
  SupSDK::instance()->setMessageBoxPresenter(
      [](const std::string& messageId) { showMessageBoxID(messageId); });
  reportToAutomation();
}

void GameApp::reportToAutomation() {
  // The driver gets a function and not a value, so the scene id is read when the function is
  // called, not at launch.
  reef::AutomationDriver::setDumpSection("scene", [] {
    return std::to_string(static_cast<int>(SceneManager::instance()->getCurrentSceneId()));
  });
  reef::AutomationDriver::setDumpSection("scale", [] {
    // Scales of 1.5 and 0.75 give {"x":1.5,"y":0.75}. Six significant digits keep each number
    // short enough for the buffer.
    char json[64];
    std::snprintf(json, sizeof json, "{\"x\":%.6g,\"y\":%.6g}", SUP_SCALE_X, SUP_SCALE_Y);
    return std::string(json);
  });
}

void GameApp::applicationDidEnterBackground() { reef::Director::instance().stopAnimation(); }

void GameApp::applicationWillEnterForeground() { reef::Director::instance().startAnimation(); }
