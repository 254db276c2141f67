#include "platform/StartupHook.h"

#include <memory>

#include "GameApp.h"
#include "base/Log.h"

namespace {
// The one application object; a second start replaces the first.
std::unique_ptr<GameApp> application;
}  // namespace

extern "C" JNIEXPORT void JNICALL reef_main(JNIEnv*) {
  reef::logMessage(reef::LogPriority::Debug, "main", "reef_main");
  application.reset();
  application = std::make_unique<GameApp>();
}
