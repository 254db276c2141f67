#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SdlWindowContext.h"

namespace {

// Sets an environment variable (or removes it) for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// SDL quietly falls back to a windowless driver when the display named does
// not answer; its "window" would never follow a resize, so there is none.
TEST(SdlWindowContext, ADisplayThatDoesNotAnswerGivesNoWindow) {
  const ScopedEnv display("DISPLAY", ":59999");
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(reef::SdlWindowContext::create("test", 64, 96), nullptr);
}

}  // namespace
