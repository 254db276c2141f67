// The command line of the game binary:
//   lagoona [--headless] [--size WxH] [--assets DIR|FILE.zip] [--data-dir DIR] [--seed N]
//           [--script FILE] [--verbose] [--demo board|room NAME]
#pragma once

#include <optional>
#include <string>

namespace reef {

struct RunOptions {
  bool headless = false;
  int width = 640, height = 960;
  // --size given: the window opens at exactly that size and cannot be resized;
  // otherwise it fits the display at the same aspect and is resizable.
  bool sizeFixed = false;
  std::string
      assetsDir;        // holds res/, or an asset pack; empty: found next to the binary or in the build tree
  std::string dataDir;  // settings and saved pictures; empty: the user's folder
  std::optional<unsigned> seed;
  std::string scriptFile;
  bool verbose = false;
  // A developer's demo instead of the game: "board" (the painting boards) or
  // "room" (the game started in the room named by demoArgument).
  std::string demo;
  std::string demoArgument;

  // None, after printing the reason and the usage, when the line is bad.
  static std::optional<RunOptions> parse(int argc, const char* const* argv);
  static const char* usage();
};

}  // namespace reef
