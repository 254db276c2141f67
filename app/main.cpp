// The desktop game: lagoona [--headless] [--size WxH] [--assets DIR] [--data-dir DIR]
//                           [--seed N] [--script FILE] [--verbose] [--demo board|room NAME]
#include <cstdio>
#include <memory>
#include <optional>

#include "BoardDemoApp.h"
#include "GameApp.h"
#include "Platform/DesktopHost.h"
#include "RoomDemoApp.h"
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
  std::optional<EGameRoom> demoRoom;
  if (options->demo == "room") {
    demoRoom = RoomDemoApp::roomNamed(options->demoArgument);
    if (!demoRoom) {
      std::fprintf(stderr, "unknown room %s (spa, makeup, dress, boy, photo)\n%s",
                   options->demoArgument.c_str(), reef::RunOptions::usage());
      return 2;
    }
  }
  DesktopHost::install(*options)->setQuitHandler([&runner] { runner.requestQuit(); });
  // One application object per process.
  std::unique_ptr<GameApp> app =
      demoRoom ? std::make_unique<RoomDemoApp>(*demoRoom) : std::make_unique<GameApp>();
  const int exitCode = runner.run(*app);
  // Process end: the profile saves the gold one last time.
  SceneManager::destroyInstance();
  return exitCode;
}
