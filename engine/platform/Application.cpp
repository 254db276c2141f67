/*
 * Keeps the one live Application reachable through getInstance(): the constructor asserts that no
 * other is registered, and the destructor unregisters it.
 */
#include "platform/Application.h"

#include "base/Log.h"

namespace reef {
namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
  REEF_ASSERT(currentApplication == nullptr);
  currentApplication = this;
}

Application::~Application() {
  if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::getInstance() { return currentApplication; }

}  // namespace reef
