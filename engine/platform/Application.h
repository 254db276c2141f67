// The application object the platform runner drives: the game derives from
// it and the runner calls its hooks on the main thread.
#pragma once

#include <string>

namespace reef {
struct GLContextAttributes;
}

namespace reef {

// How the desktop window looks around the game.
struct WindowLook {
  std::string iconFile;  // a picture of the asset tree, e.g. "res/logo/logo_emblem.png"
  float barRed = 0, barGreen = 0, barBlue = 0;  // the letterbox bars (0-1)
};

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // Called before the view is created, to choose the context attributes.
  virtual void initGLContextAttrs(GLContextAttributes& attributes) {}
  // Called before a desktop window is opened.
  virtual void initWindowLook(WindowLook& look) {}
  // Called once the view exists; returns false when the game cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
};

}  // namespace reef
