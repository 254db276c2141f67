// The application object the platform runner drives: the game derives from
// it and the runner calls its hooks on the main thread.
#pragma once

namespace reef {
struct GLContextAttributes;
}

namespace reef {

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // Called before the view is created, to choose the context attributes.
  virtual void initGLContextAttrs(GLContextAttributes& attributes) {}
  // Called once the view exists; returns false when the game cannot start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
};

}  // namespace reef
