// The desktop game: lagoona [--headless] [--size WxH] [--assets DIR] [--data-dir DIR]
//                           [--seed N] [--script FILE] [--verbose]
#include "GameApp.h"
#include "Platform/SupSDK.h"
#include "platform/AppRunner.h"
#include "platform/RunOptions.h"

int main(int argc, char** argv) {
  auto options = reef::RunOptions::parse(argc, argv);
  if (!options) return 2;
  reef::AppRunner::prepareEnvironment(*options, argv[0]);
  reef::AppRunner runner(*options);
  SupSDK::installDesktopHost(options->headless);
  GameApp app;
  return runner.run(app);
}
