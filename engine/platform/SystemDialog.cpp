/*
 * Asks a yes/no question in an SDL message box and blocks until it closes. An empty result means
 * that the question could not be shown, which callers can tell apart from No.
 */
#include "platform/SystemDialog.h"

#include <SDL.h>

#include "base/Log.h"

namespace reef {

std::optional<bool> SystemDialog::askYesNo(const std::string& title, const std::string& question) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
  enum ButtonId { kNo = 0, kYes = 1 };
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
  };
  const SDL_MessageBoxData dialog{SDL_MESSAGEBOX_INFORMATION,
                                  SDL_GL_GetCurrentWindow(),
                                  title.c_str(),
                                  question.c_str(),
                                  SDL_arraysize(buttons),
                                  buttons,
                                  nullptr};
  // Matches neither button, so a box closed without a choice counts as No.
  int pressed = -1;
  if (SDL_ShowMessageBox(&dialog, &pressed) != 0) {
    REEF_LOG_ERROR("cannot show the dialog '%s': %s", title.c_str(), SDL_GetError());
    return std::nullopt;
  }
  return pressed == kYes;
}

}  // namespace reef
