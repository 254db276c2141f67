// The desktop game: lagoona [--headless] [--size WxH] [--assets DIR] [--data-dir DIR]
//                           [--seed N] [--script FILE] [--verbose] [--demo board]
#include "BoardDemoApp.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "SceneManager.h"
#include "platform/AppRunner.h"
#include "platform/RunOptions.h"

int main(int argc, char** argv) {
  auto options = reef::RunOptions::parse(argc, argv);
  if (!options) return 2;
  reef::AppRunner::prepareEnvironment(*options, argv[0]);
  reef::AppRunner runner(*options);
  if (options->demo == "board") {
    BoardDemoApp demo;
    return runner.run(demo);
  }
  DesktopHost::install(*options)->setQuitHandler([&runner] { runner.requestQuit(); });
  GameApp app;
  const int exitCode = runner.run(app);
  // Process end: the profile saves the gold one last time.
  SceneManager::destroyInstance();
  return exitCode;
}
