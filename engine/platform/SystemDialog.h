// Native dialogs of the desktop platform, shown over the game's window.
#pragma once

#include <optional>
#include <string>

namespace reef {

class SystemDialog {
 public:
  // Asks a yes/no question and waits for the answer (closing the dialog or
  // Escape answer no). None when there is no window system to ask with:
  // headless runs, or before the window's video subsystem is up.
  static std::optional<bool> askYesNo(const std::string& title, const std::string& question);
};

}  // namespace reef
