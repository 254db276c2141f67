/*
 * Turns the command line into a RunOptions in one walk over argv, starting after the program name.
 * Options that take a value consume the following argument through the local helper value(). The
 * first bad option prints its reason and the usage to stderr and ends the walk with none, so a
 * caller never receives half-filled options.
 */
#include "platform/RunOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace reef {
namespace {

// The trailing %c catches leftovers: "640x960" converts two fields and passes, "640x960px"
// converts three and fails. A preset name converts nothing and leaves width and height alone. A
// size out of range has already overwritten them, which does no harm because parse() then gives
// up.
bool parseSize(const char* text, int& width, int& height) {
  char extra = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &extra) == 2 && width > 0 && height > 0 &&
         width <= 8192 && height <= 8192;
}

// Device presets for trying common screens.
bool presetSize(std::string_view name, int& width, int& height) {
  struct Preset {
    const char* name;
    int w, h;
  } presets[] = {{"phone", 720, 1280}, {"tablet", 1536, 2048}, {"classic", 640, 960}};
  for (const Preset& p : presets) {
    if (name == p.name) {
      width = p.w, height = p.h;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* RunOptions::usage() {
  return "usage: lagoona [--headless] [--size WxH|phone|tablet|classic] [--assets DIR|FILE.zip]\n"
         "               [--data-dir DIR] [--seed N] [--script FILE] [--verbose] [--demo board|room NAME]\n";
}

std::optional<RunOptions> RunOptions::parse(int argc, const char* const* argv) {
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves i onto the value, so the loop's own increment then steps past it. On failure i stays
    // put, and argv[i] in the message still names the option.
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs %s\n%s", argv[i], what, usage());
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--size") {
      const char* text = value("a size such as 640x960");
      if (!text) return std::nullopt;
      if (!parseSize(text, options.width, options.height) &&
          !presetSize(text, options.width, options.height)) {
        std::fprintf(stderr, "bad size %s\n%s", text, usage());
        return std::nullopt;
      }
      options.sizeFixed = true;
    } else if (arg == "--assets" || arg == "--data-dir" || arg == "--script") {
      const char* text = value("a path");
      if (!text) return std::nullopt;
      (arg == "--assets"     ? options.assetsDir
       : arg == "--data-dir" ? options.dataDir
                             : options.scriptFile) = text;
    } else if (arg == "--demo") {
      const char* text = value("a demo name (board, room)");
      if (!text) return std::nullopt;
      const std::string_view demo(text);
      if (demo != "board" && demo != "room") {
        std::fprintf(stderr, "unknown demo %s\n%s", text, usage());
        return std::nullopt;
      }
      options.demo = text;
      if (demo == "room") {
        // The game checks the name.
        const char* name = value("a room name");
        if (!name) return std::nullopt;
        options.demoArgument = name;
      }
    } else if (arg == "--seed") {
      const char* text = value("a number");
      if (!text) return std::nullopt;
      char* end = nullptr;
      const unsigned long seed = std::strtoul(text, &end, 10);
      // strtoul stops at the first character it cannot use, so "12x" leaves *end at 'x' and is
      // refused. Empty text leaves *end at the terminator and needs the check of *text.
      if (!end || *end || !*text) {
        std::fprintf(stderr, "bad seed %s\n%s", text, usage());
        return std::nullopt;
      }
      options.seed = static_cast<unsigned>(seed);
    } else if (arg == "--help" || arg == "-h") {
      // Help was asked for, so it goes to stdout and the process ends here with success; parse()
      // does not return.
      std::fputs(usage(), stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "unknown option %s\n%s", argv[i], usage());
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace reef
